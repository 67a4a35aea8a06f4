#include "designer/editor/tools/TextTool.h"

#include "model/ConsoleFrame.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/gui/QtFontFactory.h"
#include "model/ScreenObject.h"
#include "model/TextObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/InPlaceEdit.h"
#include "designer/shell/DesignerApp.h"
#include "designer/undo/InsertTextCmd.h"
#include "designer/undo/TextPropsCmd.h"

#include <QImage>
#include <QPainter>

#include <utility>

namespace designer {

CTextTool::~CTextTool() = default;

void CTextTool::Press(const ToolEvent& event)
{
    // The press took the focus and so ended an edit; one that is somehow
    // still open ends now, and the press does nothing more.
    if (m_pEdit) {
        m_view.setFocus(Qt::MouseFocusReason);
        return;
    }
    m_ptDown = event.point;
    // The topmost text under the point, also below a link: a button is a
    // text with a link laid over it, and its words are edited here.
    CTextObject* under = nullptr;
    for (CScreenObject* o : m_view.Frame().Objects())
        if (o->GetType() == kTextObject && o->HitTest(event.point)) {
            under = static_cast<CTextObject*>(o);
            break;
        }
    if (under) {
        m_view.SetCurrent(under);
        m_view.ReportPosition();
        BeginEditText(*under);
    } else {
        BeginNewText(event.point);
    }
}

int CTextTool::MeasureLineHeight(const LOGFONT& font)
{
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter painter(&scratch);
    CQtDrawingContext dc(painter);
    const CFont measured(font);
    dc.SelectFont(&measured);
    const RECT r = dc.CalcTextRect("|;%$^", {0, 0, 0, 0});
    return r.Height();
}

void CTextTool::BeginNewText(POINT point)
{
    const LOGFONT& font = m_view.App().Settings().m_defaultFont;
    Open(CInPlaceEdit::kNewText, point, point.y + MeasureLineHeight(font) + 5, font, std::string());
}

void CTextTool::BeginEditText(CTextObject& text)
{
    const LOGFONT font = text.GetFont() ? text.GetFont()->GetLogFont() : m_view.App().Settings().m_defaultFont;
    const RECT& r = *text.GetRect();
    Open(CInPlaceEdit::kEditText, {r.left, r.top}, r.bottom + 5, font, std::string(text.GetText()));
}

void CTextTool::Open(int kind, POINT topLeft, int bottom, const LOGFONT& font, const std::string& words)
{
    // The box lies over the frame at its zoom: its place, line step and
    // font in screen pixels.
    const CZoom& zoom = m_view.Zoom();
    const RECT& client = m_view.ClientRect();
    // A new text's box reaches the frame's right edge, an edited one a
    // pixel short of it.
    const int right = client.right - (kind == CInPlaceEdit::kNewText ? 0 : 1);
    const QRect rect(zoom.ToScreen(topLeft), QPoint(zoom.ToScreen(right) - 1, zoom.ToScreen(bottom) - 1));
    QFont shown = CQtFontFactory::FontFor(font);
    if (!zoom.IsActualSize()) {
        if (shown.pixelSize() > 0)
            shown.setPixelSize(std::max(1, zoom.ToScreen(shown.pixelSize())));
        else if (shown.pointSizeF() > 0)
            shown.setPointSizeF(shown.pointSizeF() * zoom.Percent() / 100.0);
    }
    const int lineStep = zoom.ToScreen(MeasureLineHeight(font) + 5);
    m_pEdit = new CInPlaceEdit(&m_view, CInPlaceEdit::Kind(kind), rect, shown, words, lineStep,
                               zoom.ToScreen(client.bottom));
    m_pEdit->SetCommitHandler([this](CInPlaceEdit& edit) { Commit(edit); });
}

void CTextTool::Commit(CInPlaceEdit& edit)
{
    if (&edit != m_pEdit)
        return;
    m_pEdit = nullptr;
    CDesignerApp& app = m_view.App();
    CScreenObject* current = m_view.Current();
    if (!edit.IsEmpty() && !edit.IsCancelled()) {
        const std::string words = edit.ReadBack();
        if (edit.GetKind() == CInPlaceEdit::kNewText) {
            m_view.ExecuteAndPush(std::make_unique<CInsertTextCmd>(m_view.Frame(), m_view.DesignerFrame(),
                                                                   app.Settings(), words, m_ptDown));
        } else if (edit.IsModified() && current && current->GetType() == kTextObject) {
            auto* text = static_cast<CTextObject*>(current);
            const RECT& r = *text->GetRect();
            const LOGFONT font = text->GetFont() ? text->GetFont()->GetLogFont() : app.Settings().m_defaultFont;
            m_view.ExecuteAndPush(std::make_unique<CTextPropsCmd>(*text, words, font, text->GetTextColor(),
                                                                  text->GetHiliteColor(), POINT{r.left, r.top}));
            m_view.ReportPosition();
        }
    }
    // The box goes once the event that ended it has been handled. Closed
    // while it had the keys (Escape, or a command that ends the typing),
    // it hands them back to the editor, not to whatever follows it.
    const bool hadFocus = edit.hasFocus();
    edit.hide();
    edit.deleteLater();
    if (hadFocus && m_view.isVisible())
        m_view.setFocus(Qt::OtherFocusReason);
    m_view.update();
}

void CTextTool::Reset()
{
    // The frame is going: words still in a box have nowhere to go.
    if (CInPlaceEdit* edit = std::exchange(m_pEdit, nullptr)) {
        edit->SetCommitHandler({});
        edit->hide();
        edit->deleteLater();
    }
    m_ptDown = {};
}

}  // namespace designer
