#pragma once

#include "platform/core/Color.h"
#include "platform/core/Font.h"
#include "model/PoolAllocator.h"
#include "model/ScreenObject.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// A string drawn in a font and colour, with a second colour for the
// highlight appearance. Its size is known only once it has been drawn.
class CTextObject : public CScreenObject {
public:
    CTextObject() : CScreenObject(kTextObject) {}
    CTextObject(std::string_view text, POINT topLeft, const LOGFONT& font, COLORREF textColor, COLORREF hiliteColor);

    void Write(CRecordWriter& out) const override;
    void Read(CRecordReader& in) override;
    std::unique_ptr<CScreenObject> Clone() const override;
    void Draw(CDrawingContext& dc, CDib& canvas, const DrawOptions& options) override;
    void SetProps(const ObjectProps&) override {}
    void GetProps(ObjectProps& props) const override;

    std::string_view GetText() const { return m_strText; }
    void SetText(std::string_view text) { m_strText = text; }
    COLORREF GetTextColor() const { return m_crText; }
    COLORREF GetHiliteColor() const { return m_crHilite; }
    void SetColors(COLORREF text, COLORREF hilite);
    const CFont* GetFont() const { return m_font ? &*m_font : nullptr; }
    // Replaces the font (the old one is destroyed).
    void SetFont(const LOGFONT& font);

    // Reads a text record after its type code as Read does, keeping
    // nothing (scratch holds each string): it raises what Read raises.
    static void Check(CRecordReader& in, std::string& scratch);

private:
    struct Layout;

    // In the pool: a document's texts are mostly longer than a string
    // holds in itself, and made and given back thousands at a time.
    PooledString m_strText;
    COLORREF m_crText = 0;
    COLORREF m_crHilite = 0;
    std::optional<CFont> m_font;  // owned; none until one is applied or read
};
