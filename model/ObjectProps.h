#pragma once

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <cstdint>
#include <string>

class CFont;

// Every editable property of any kind of screen object, for the property
// dialogs, undo, the clipboard and the build to exchange objects through.
struct ObjectProps {
    std::int32_t type = 0;
    RECT rect{};
    std::string text;
    const CFont* font = nullptr;  // the text's current font; not owned
    COLORREF textColor = 0;
    COLORREF hiliteColor = 0;
    std::string imageFile;
    bool hasHiliteImage = false;
    std::string hiliteImageFile;
    bool transparent = false;
    bool hasOverSound = false;
    std::string overSound;
    bool hasClickSound = false;
    std::string clickSound;
    std::int32_t command = 0;
    std::int32_t frame = 0;
    std::string target;
    std::string firstTitle;  // reserved: never filled
    bool trackSecondWindow = false;
    std::string secondTitle;
    std::string commandLine;
    std::string url;
    std::int32_t action = 0;
    std::int32_t cursor = 0;
};
