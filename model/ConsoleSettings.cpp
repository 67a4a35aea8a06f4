#include "ConsoleSettings.h"

#include "BitmapName.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "ResourceResolver.h"
#include "ScreenMetrics.h"
#include "StringTables.h"

#include <cmath>
#include <cstring>

ConsoleSettings ConsoleSettings::NewProject()
{
    ConsoleSettings s;
    s.m_strDefaultTitle = DesignerStrings().Text(strings::designer::kDefaultTitle);
    s.m_defaultFont = DefaultFont();
    return s;
}

LOGFONT ConsoleSettings::DefaultFont()
{
    LOGFONT f;
    f.lfHeight = -std::int32_t(std::lround(12.0 * CScreenMetrics::LogicalPixelsPerInchY() / 72.0));
    f.lfWeight = 400;
    const std::string& face = DesignerStrings().Text(strings::designer::kDefaultFontFace);
    std::strncpy(f.lfFaceName, face.c_str(), sizeof f.lfFaceName - 1);
    return f;
}

bool ConsoleSettings::SetDefaultBackground(CResourceResolver& resolver, const std::string& name)
{
    return SetBackgroundName(resolver, name, m_defaultBg, m_rectDefaultBg);
}

bool ConsoleSettings::Read(CRecordReader& in, CResourceResolver& resolver)
{
    m_strDefaultTitle = in.String(RecordField::kDefaultTitle);
    m_bSystemMenu = in.Bool32();
    m_bTitleBar = in.Bool32();
    m_bClientEdge = in.Bool32();
    m_bStartupSound = in.Bool32();
    if (m_bStartupSound)
        m_strStartupSound = in.String(RecordField::kStartupSound);
    m_defaultFont = in.LogFont();
    m_crDefaultText = in.Color();
    m_crDefaultHilite = in.Color();
    m_crDefaultBg = in.Color();
    const bool defaultBgLoaded = in.Bool32();
    const std::string defaultBg = defaultBgLoaded ? in.String(RecordField::kDefaultBackground) : std::string();
    m_bDefaultBgTransparent = in.Bool32();
    m_strBuildFolder = in.String(RecordField::kBuildFolder);
    m_strArchivePath = in.String(RecordField::kArchivePath);
    resolver.NoteArchive(m_strArchivePath);
    m_strProgramFolder = in.String(RecordField::kProgramFolder);
    m_strProgramName = in.String(RecordField::kProgramName);
    m_strDataFilePath = in.String(RecordField::kDataFilePath);
    return !defaultBgLoaded || SetDefaultBackground(resolver, defaultBg);
}

void ConsoleSettings::Write(CRecordWriter& out) const
{
    out.String(RecordField::kDefaultTitle, m_strDefaultTitle);
    out.Bool32(m_bSystemMenu);
    out.Bool32(m_bTitleBar);
    out.Bool32(m_bClientEdge);
    out.Bool32(m_bStartupSound);
    if (m_bStartupSound)
        out.String(RecordField::kStartupSound, m_strStartupSound);
    out.LogFont(m_defaultFont);
    out.Color(m_crDefaultText);
    out.Color(m_crDefaultHilite);
    out.Color(m_crDefaultBg);
    out.Bool32(m_defaultBg.IsHeld());
    if (m_defaultBg.IsHeld())
        out.String(RecordField::kDefaultBackground, m_defaultBg.Name());
    out.Bool32(m_bDefaultBgTransparent);
    out.String(RecordField::kBuildFolder, m_strBuildFolder);
    out.String(RecordField::kArchivePath, m_strArchivePath);
    out.String(RecordField::kProgramFolder, m_strProgramFolder);
    out.String(RecordField::kProgramName, m_strProgramName);
    out.String(RecordField::kDataFilePath, m_strDataFilePath);
}
