#include "TextObject.h"

#include "Dib.h"
#include "DrawingContext.h"
#include "ObjectProps.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "StringTables.h"
#include "WholeRecord.h"

namespace {
// What an empty text shows, in both programs.
const std::string& NoTextCaption()
{
    return RuntimeStrings().Text(61237);
}

// Whether text measured to rect may show pixels in seen: glyphs reach
// beyond their measured box (slanted letters, accents, negative bearings),
// by less than a line's height.
bool MayShow(const RECT& rect, const RECT* seen)
{
    if (!seen)
        return true;
    const int margin = rect.Height() + 8;
    const RECT reach{rect.left - margin, rect.top - margin, rect.right + margin, rect.bottom + margin};
    return !IntersectRects(reach, *seen).IsEmpty();
}
}  // namespace

CTextObject::CTextObject(std::string_view text, POINT topLeft, const LOGFONT& font, COLORREF textColor,
                         COLORREF hiliteColor)
    : CScreenObject(kTextObject),
      m_strText(text),
      m_crText(textColor),
      m_crHilite(hiliteColor),
      m_font(std::in_place, font)
{
    m_rect = {topLeft.x, topLeft.y, topLeft.x, topLeft.y};
}

void CTextObject::Write(CRecordWriter& out) const
{
    // Both sides lvalues: the font is written from where it is held, not
    // from a copy on the stack.
    static const LOGFONT kNoFont{};
    const LOGFONT& font = m_font ? m_font->GetLogFont() : kNoFont;
    if (!CRecordWriter::Fits(RecordField::kText, m_strText)) {
        // Refused where the words start.
        out.Int32(kTextObject);
        out.String(RecordField::kText, m_strText);
        return;
    }
    CRecordWriter::Record r = out.Whole(4 + 4 + m_strText.size() + 2 * 4 + 16 + LOGFONT::kSize);
    r.Int32(kTextObject);
    r.String(m_strText);
    r.Color(m_crText);
    r.Color(m_crHilite);
    r.Rect(m_rect);
    r.LogFont(font);
}

void CTextObject::Read(CRecordReader& in)
{
    // In the order of ReadFieldByField, which reads a record that is not
    // whole and says where.
    constexpr std::size_t kFixedRecordSize = 4 + 2 * 4 + 16 + LOGFONT::kSize;
    CWholeRecord r(in, kFixedRecordSize);
    if (r.Ok()) {
        CRecordReader::Store(m_strText, r.String(RecordField::kText));
        m_crText = COLORREF(r.Int32());
        m_crHilite = COLORREF(r.Int32());
        m_rect = r.Rect();
        m_font.emplace(r.LogFont());
        if (r.Ok()) {
            in.Skip(r.Size());
            return;
        }
    }
    ReadFieldByField(in);
}

void CTextObject::ReadFieldByField(CRecordReader& in)
{
    in.Text(in.Int32(), RecordField::kText, m_strText);
    m_crText = in.Color();
    m_crHilite = in.Color();
    m_rect = in.Rect();
    m_font.emplace(in.LogFont());
}

std::unique_ptr<CScreenObject> CTextObject::Clone() const
{
    return std::make_unique<CTextObject>(m_strText, POINT{m_rect.left, m_rect.top},
                                         m_font ? m_font->GetLogFont() : LOGFONT{}, m_crText, m_crHilite);
}

void CTextObject::Draw(CDrawingContext& dc, CDib&, const DrawOptions& options)
{
    const COLORREF previousColor = dc.SetTextColor(options.highlightAppearance ? m_crHilite : m_crText);
    const CFont* previousFont = m_font ? dc.SelectFont(&*m_font) : nullptr;
    // Only left and top are kept: the size always comes from the text.
    m_rect = dc.CalcTextRect(m_strText, m_rect);
    if (MayShow(m_rect, options.seen))
        dc.DrawText(m_strText, m_rect);
    dc.SetTextColor(previousColor);
    if (m_font)
        dc.SelectFont(previousFont);
    if (m_strText.empty()) {
        // Shown in the context's own colour and font, not the text's.
        m_rect = dc.CalcTextRect(NoTextCaption(), m_rect);
        if (MayShow(m_rect, options.seen))
            dc.DrawText(NoTextCaption(), m_rect);
    }
}

void CTextObject::GetProps(ObjectProps& props) const
{
    props.type = kTextObject;
    props.rect = m_rect;
    props.text = GetText();
    props.font = GetFont();
    props.textColor = m_crText;
    props.hiliteColor = m_crHilite;
}

void CTextObject::SetColors(COLORREF text, COLORREF hilite)
{
    m_crText = text;
    m_crHilite = hilite;
}

void CTextObject::SetFont(const LOGFONT& font)
{
    m_font.emplace(font);
}
