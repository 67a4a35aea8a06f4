#pragma once

#include "model/BitmapRef.h"
#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "platform/core/Geometry.h"
#include "model/RecordWalk.h"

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

    // The settings record's one description (see RecordWalk.h), over the
    // settings s and the default background's name, which is looked up
    // (or, by a check, not) once the record is read.
    template <typename Walk, typename S, typename Bitmap>
    static void WalkFields(Walk& w, S& s, Bitmap& defaultBg)
    {
        w.String("defaultTitle", RecordField::kDefaultTitle, s.m_strDefaultTitle);
        w.Bool("systemMenu", s.m_bSystemMenu);
        w.Bool("titleBar", s.m_bTitleBar);
        w.Bool("clientEdge", s.m_bClientEdge);
        if (w.Flag("startupSoundOn", s.m_bStartupSound))
            w.String("startupSound", RecordField::kStartupSound, s.m_strStartupSound);
        w.Font("defaultFont", s.m_defaultFont);
        w.Color("defaultTextColor", s.m_crDefaultText);
        w.Color("defaultHiliteColor", s.m_crDefaultHilite);
        w.Color("defaultBgColor", s.m_crDefaultBg);
        if (w.Flag("defaultBgLoaded", defaultBg.loaded))
            w.String("defaultBg", RecordField::kDefaultBackground, defaultBg.name);
        w.Bool("defaultBgTransparent", s.m_bDefaultBgTransparent);
        w.String("buildFolder", RecordField::kBuildFolder, s.m_strBuildFolder);
        w.String("archivePath", RecordField::kArchivePath, s.m_strArchivePath);
        w.String("programFolder", RecordField::kProgramFolder, s.m_strProgramFolder);
        w.String("programName", RecordField::kProgramName, s.m_strProgramName);
        w.String("dataFilePath", RecordField::kDataFilePath, s.m_strDataFilePath);
    }

    // The settings record; false when it names a default background that
    // cannot be found (reading goes on without it).
    bool Read(CRecordReader& in, CResourceResolver& resolver);
    void Write(CRecordWriter& out) const;
};
