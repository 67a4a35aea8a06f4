#include "model/TextObject.h"

#include "imaging/Dib.h"
#include "platform/core/DrawingContext.h"
#include "model/ObjectProps.h"
#include "model/RecordLayout.h"
#include "resources/StringTables.h"

namespace {
// What an empty text shows, in both programs.
const std::string& NoTextCaption()
{
    return RuntimeStrings().Text(strings::runtime::kNoTextPlaceholder);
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

// The text record after its type code, in file order.
struct CTextObject::Layout {
    // The font is held as the object made of it. One that was never set is
    // written as zeros, from where they are held, not from a copy on the
    // stack.
    struct Font {
        static const LOGFONT& Get(const CTextObject& t)
        {
            static const LOGFONT kNoFont{};
            return t.m_font ? t.m_font->GetLogFont() : kNoFont;
        }
        static void Set(CTextObject& t, const LOGFONT& font) { t.m_font.emplace(font); }
    };
    using Fields = CRecordLayout<CStringField<RecordField::kText, &CTextObject::m_strText>,
                                 CInt32Field<&CTextObject::m_crText>, CInt32Field<&CTextObject::m_crHilite>,
                                 CRectField<&CTextObject::m_rect>, CLogFontField<Font>>;
};

void CTextObject::Write(CRecordWriter& out) const
{
    Layout::Fields::Write(out, kTextObject, *this);
}

void CTextObject::Read(CRecordReader& in)
{
    Layout::Fields::Read(in, *this);
}

void CTextObject::Check(CRecordReader& in, std::string& scratch)
{
    Layout::Fields::Check(in, scratch);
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
