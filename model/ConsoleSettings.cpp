/*
 * Makes, reads and writes a console's settings. Read and Write both run WalkFields, so the two
 * agree on field order. The default background passes through a separate CNamedBitmap, because the
 * settings hold a resolved reference rather than a bare name.
 */
#include "model/ConsoleSettings.h"

#include "model/BitmapName.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"
#include "model/ResourceResolver.h"
#include "platform/core/ScreenMetrics.h"
#include "resources/StringTables.h"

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
    // Negative asks for character height rather than cell height: at 96 pixels per inch, 12 * 96 /
    // 72 gives -16.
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
    CNamedBitmap<std::string> defaultBg;
    CWalkReader walk(in);
    WalkFields(walk, *this, defaultBg);
    // The archive first: the default background may lie in it.
    resolver.NoteArchive(m_strArchivePath);
    // A record with no background flagged succeeds without a lookup, and so does a flagged one
    // whose name is empty.
    return !defaultBg.loaded || SetDefaultBackground(resolver, defaultBg.name);
}

void ConsoleSettings::Write(CRecordWriter& out) const
{
    CNamedBitmap<std::string_view> defaultBg{m_defaultBg.IsHeld(), m_defaultBg.Name()};
    CWalkWriter walk(out);
    WalkFields(walk, *this, defaultBg);
}
