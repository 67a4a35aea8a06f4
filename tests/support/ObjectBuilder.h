#pragma once

#include "model/Console.h"
#include "model/ConsoleFrame.h"
#include "platform/core/Font.h"
#include "model/ObjectProps.h"
#include "model/ResourceResolver.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

// Screen objects, frames and fonts as the tests describe them, made the
// one way the fixtures share.
namespace build {

// An image placed at `at`; its size comes from the bitmap.
inline ObjectProps ImageProps(const std::string& file, POINT at, const std::string& hilite = {},
                              bool transparent = false)
{
    ObjectProps p;
    p.type = kImageObject;
    p.rect = {at.x, at.y, 0, 0};
    p.imageFile = file;
    p.hasHiliteImage = !hilite.empty();
    p.hiliteImageFile = hilite;
    p.transparent = transparent;
    return p;
}

inline ObjectProps LinkProps(RECT rect, std::int32_t command = 0, std::int32_t cursor = 0)
{
    ObjectProps p;
    p.type = kLinkObject;
    p.rect = rect;
    p.command = command;
    p.cursor = cursor;
    return p;
}

inline LOGFONT Font(int height, int weight, const char* face = "Arial")
{
    LOGFONT font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    return font;
}

// Appends object to frame's objects; the object, which the frame now owns.
template <class T>
T& Append(CConsoleFrame& frame, std::unique_ptr<T> object)
{
    T& raw = *object;
    frame.AppendObject(std::move(object));
    return raw;
}

// A frame of width x height appended to console's frames.
inline CConsoleFrame& AppendFrame(CConsole& console, CResourceResolver& resolver, const std::string& name,
                                  int number, const std::string& title, int width, int height)
{
    auto frame = std::make_unique<CConsoleFrame>(resolver);
    frame->m_strName = name;
    frame->m_nNumber = number;
    frame->m_strTitle = title;
    frame->SetSize(width, height);
    console.m_frames.push_back(std::move(frame));
    return *console.m_frames.back();
}

}  // namespace build
