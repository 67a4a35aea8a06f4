#pragma once

#include "BitmapRef.h"
#include "Color.h"
#include "Font.h"
#include "Geometry.h"

#include <cstdint>
#include <string>

class CRecordReader;
class CRecordWriter;
class CResourceResolver;

// What a console holds beside its frames: defaults for new frames and
// texts, the frame shown first, the runtime window's style, the startup
// sound, the default background and the paths of the last build. The
// default background's bitmap is held by an owning handle, so settings
// move but never copy: a copy would give back a reference twice.
struct ConsoleSettings {
    ConsoleSettings() = default;
    ConsoleSettings(ConsoleSettings&&) noexcept = default;
    ConsoleSettings& operator=(ConsoleSettings&&) noexcept = default;
    ConsoleSettings(const ConsoleSettings&) = delete;
    ConsoleSettings& operator=(const ConsoleSettings&) = delete;

    std::string m_strDefaultTitle;
    bool m_bSystemMenu = true;
    bool m_bTitleBar = true;
    bool m_bClientEdge = true;
    bool m_bStartupSound = false;
    std::string m_strStartupSound;
    LOGFONT m_defaultFont{};
    COLORREF m_crDefaultText = RGB(51, 51, 255);
    COLORREF m_crDefaultHilite = RGB(255, 51, 102);
    COLORREF m_crDefaultBg = RGB(255, 255, 255);
    // Its name is m_defaultBg.Name(); held is what the record stores as
    // "loaded". Set it through SetDefaultBackground.
    CBitmapRef m_defaultBg;
    RECT m_rectDefaultBg{};
    bool m_bDefaultBgTransparent = false;
    std::string m_strBuildFolder;
    std::string m_strArchivePath;
    std::string m_strProgramFolder;
    std::string m_strProgramName;
    std::string m_strDataFilePath;
    std::int32_t m_nDefaultWidth = 400;
    std::int32_t m_nDefaultHeight = 400;
    std::int16_t m_nFirstFrame = 0;

    // The settings of a new project: "DEFAULT TITLE", 12-point Arial.
    static ConsoleSettings NewProject();
    // 12-point Arial at the screen's logical pixels per inch.
    static LOGFONT DefaultFont();

    // Names the default background bitmap (as a frame background does).
    bool SetDefaultBackground(CResourceResolver& resolver, const std::string& name);
    // Gives back the default background's reference now rather than when
    // the settings go.
    void ReleaseDefaultBackground() { m_defaultBg.Reset(); }

    // The settings record; false when it names a default background that
    // cannot be found (reading goes on without it).
    bool Read(CRecordReader& in, CResourceResolver& resolver);
    void Write(CRecordWriter& out) const;
};
