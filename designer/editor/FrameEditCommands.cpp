/*
 * Turns menu commands, keys, dropped files and attribute events into steps of the frame's history.
 * Steps reach the history in two ways: most are built first and handed to ExecuteAndPush, which
 * carries them out, while the arrangements move the objects at once and are only pushed. Changes
 * to several objects are gathered in one CMultiCmd, so a single undo takes them all back. The
 * selection, the current object and the zoom are all read from the view, which is also asked to
 * repaint after a change.
 */
#include "designer/editor/FrameEditCommands.h"

#include "model/ConsoleFrame.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "platform/core/MessageBox.h"
#include "model/ObjectProps.h"
#include "model/ScreenObject.h"
#include "resources/StringTables.h"
#include "model/TextObject.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/editor/FrameEditWindow.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PictureImport.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/undo/ImagePropsCmd.h"
#include "designer/undo/InsertImageCmd.h"
#include "designer/undo/LayoutCommands.h"
#include "designer/undo/LinkPropsCmd.h"
#include "designer/undo/MultiCmd.h"
#include "designer/undo/StackOrderCmd.h"
#include "designer/undo/TextPropsCmd.h"
#include "designer/undo/UndoStack.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <QMenu>

#include <algorithm>

namespace designer {

void CFrameEditCommands::RunProperties()
{
    // Ended before the current object is read below, so that no text edit is still open while a
    // dialog runs.
    m_view.EndTextEdit();
    CDesignerApp& app = m_view.App();
    CPropertyEditors& editors = app.PropertyEditors();
    CScreenObject* current = m_view.Current();
    if (!current) {
        // Frame properties are not recorded for undo: OK counts one change.
        if (!editors.RunFrameSheet(m_view.Frame(), DesignerStrings().Text(strings::designer::kFramePropertiesTitle),
                                   &m_view, 0))
            return;
        app.UpdateChangeCount(true);
        m_view.DesignerFrame().UpdateTitle();
        m_view.update();
        return;
    }
    // The dialogs start from this copy and give back an edited one. The object itself changes only
    // through the command built from the result, so a dialog that gives nothing back leaves both
    // object and history alone.
    ObjectProps props;
    current->GetProps(props);
    switch (props.type) {
    case kTextObject:
        if (const std::optional<TextDialogResult> edited = editors.RunTextDialog(props, &m_view)) {
            // Of the rect only the top left corner goes into the command: the dialog can move the
            // text, but no size is taken from it.
            const ObjectProps& p = edited->props;
            m_view.ExecuteAndPush(std::make_unique<CTextPropsCmd>(*static_cast<CTextObject*>(current), p.text,
                                                                  edited->font, p.textColor, p.hiliteColor,
                                                                  POINT{p.rect.left, p.rect.top}));
        }
        break;
    case kLinkObject:
        if (const std::optional<ObjectProps> edited = editors.RunLinkSheet(
                props, DesignerStrings().Text(strings::designer::kLinkPropertiesTitle), &m_view, 0))
            m_view.ExecuteAndPush(std::make_unique<CLinkPropsCmd>(*static_cast<CLinkObject*>(current), *edited));
        break;
    case kImageObject:
        if (const std::optional<ObjectProps> edited = editors.RunImageDialog(props, &m_view))
            m_view.ExecuteAndPush(std::make_unique<CImagePropsCmd>(
                m_view.DesignerFrame(), *static_cast<CImageObject*>(current), edited->imageFile,
                edited->hasHiliteImage, edited->hiliteImageFile, edited->transparent,
                POINT{edited->rect.left, edited->rect.top}));
        break;
    default:
        break;
    }
    m_view.ReportPosition();
    m_view.update();
}

void CFrameEditCommands::RunPropertiesAt(POINT point)
{
    // Set even when nothing was hit: a null current object is what makes the properties those of
    // the frame, and the position report then shows none.
    m_view.SetCurrent(m_view.ObjectAt(point));
    m_view.ReportPosition();
    m_view.RunProperties();
}

// Stacking works on the current object alone and leaves early; the arrangements work on the
// selection, with the align commands taking the current object as well. An id that neither switch
// knows leaves step null, so nothing is recorded.
void CFrameEditCommands::RunLayoutCommand(int id)
{
    CConsoleFrame& frame = m_view.Frame();
    CScreenObject* current = m_view.Current();
    switch (id) {
    case cmd::kBringToFront:
    case cmd::kSendToBack:
        // A step only where the order changes: the topmost brought to the
        // front stays where it is.
        if (current)
            m_view.ExecuteAndPush(std::make_unique<CStackOrderCmd>(
                frame, *current, id == cmd::kBringToFront ? CStackOrderCmd::To::Front : CStackOrderCmd::To::Back));
        m_view.update();
        return;
    default:
        break;
    }
    // Each arrangement checks its condition again, does its work and gives
    // the step to record (done already), or nothing.
    const std::vector<CScreenObject*> selection = m_view.GetSelection();
    const RECT& client = m_view.ClientRect();
    std::unique_ptr<CUndoCommand> step;
    switch (id) {
    case cmd::kSpaceAcross: step = CLayoutCommands::SpaceEvenly(LayoutAxis::Horizontal, selection); break;
    case cmd::kSpaceDown: step = CLayoutCommands::SpaceEvenly(LayoutAxis::Vertical, selection); break;
    case cmd::kCenterHorizontal: step = CLayoutCommands::Center(LayoutAxis::Horizontal, selection, client); break;
    case cmd::kCenterVertical: step = CLayoutCommands::Center(LayoutAxis::Vertical, selection, client); break;
    case cmd::kAlignLeft: step = CLayoutCommands::Align(AlignTo::Left, current, selection, client); break;
    case cmd::kAlignRight: step = CLayoutCommands::Align(AlignTo::Right, current, selection, client); break;
    case cmd::kAlignTop: step = CLayoutCommands::Align(AlignTo::Top, current, selection, client); break;
    case cmd::kAlignBottom: step = CLayoutCommands::Align(AlignTo::Bottom, current, selection, client); break;
    case cmd::kAlignRightEdges: step = CLayoutCommands::Align(AlignTo::RightEdges, current, selection, client); break;
    case cmd::kAlignBottomEdges:
        step = CLayoutCommands::Align(AlignTo::BottomEdges, current, selection, client);
        break;
    case cmd::kAlignHorzCenter:
        step = CLayoutCommands::Align(AlignTo::HorizontalCenter, current, selection, client);
        break;
    case cmd::kAlignVertCenter:
        step = CLayoutCommands::Align(AlignTo::VerticalCenter, current, selection, client);
        break;
    default: break;
    }
    // Pushed without being executed, as the objects already stand at their new places. A null step
    // must stay out of the history, or an undo would have nothing to take back.
    if (step)
        m_view.DesignerFrame().History().Push(std::move(step));
    m_view.ReportPosition();
    m_view.update();
}

void CFrameEditCommands::ApplyFontStyle(std::int32_t weight, bool italic, bool underline)
{
    ApplyToSelectedTexts([&](LOGFONT& font, COLORREF&, COLORREF&) {
        font.lfWeight = weight;
        font.lfItalic = italic ? 1 : 0;
        font.lfUnderline = underline ? 1 : 0;
    });
}

// A which of 1 means the hilite colour; every other value means the text colour.
void CFrameEditCommands::ApplyTextColor(int which, COLORREF color)
{
    ApplyToSelectedTexts([&](LOGFONT&, COLORREF& text, COLORREF& hilite) { (which == 1 ? hilite : text) = color; });
}

void CFrameEditCommands::ApplyDefaultFont()
{
    ApplyToSelectedTexts(
        [this](LOGFONT& font, COLORREF&, COLORREF&) { font = m_view.App().Settings().m_defaultFont; });
}

// The change works on copies of the text's attributes, and the result is compared with the
// original. With two texts selected, one of them already as asked, the step holds just the other;
// if neither would change, nothing is pushed.
void CFrameEditCommands::ApplyToSelectedTexts(const std::function<void(LOGFONT&, COLORREF&, COLORREF&)>& change)
{
    const LOGFONT& defaultFont = m_view.App().Settings().m_defaultFont;
    // One step for all the texts the change reaches; texts it leaves as
    // they were are not part of it.
    auto multi = std::make_unique<CMultiCmd>();
    for (CScreenObject* o : m_view.Frame().Objects()) {
        if (o->GetType() != kTextObject || !o->IsHighlighted())
            continue;
        auto* text = static_cast<CTextObject*>(o);
        // A text without a font of its own starts from the default font, so a change of weight or
        // slant has a full font to work on.
        const LOGFONT before = text->GetFont() ? text->GetFont()->GetLogFont() : defaultFont;
        LOGFONT font = before;
        COLORREF textColor = text->GetTextColor();
        COLORREF hiliteColor = text->GetHiliteColor();
        change(font, textColor, hiliteColor);
        // A text without a font of its own is never skipped, even where all values compare equal:
        // the step then gives it the font explicitly.
        if (font == before && textColor == text->GetTextColor() && hiliteColor == text->GetHiliteColor() &&
            text->GetFont())
            continue;
        const RECT& r = *text->GetRect();
        multi->Add(std::make_unique<CTextPropsCmd>(*text, std::string(text->GetText()), font, textColor, hiliteColor,
                                                   POINT{r.left, r.top}));
    }
    if (!multi->IsEmpty())
        m_view.ExecuteAndPush(std::move(multi));
    m_view.update();
}

// Gives an empty list for null data or data without URLs, and leaves out URLs that are not local
// files. Names are encoded the way the file system expects them, not simply as UTF-8.
std::vector<std::string> CFrameEditCommands::DroppedFiles(const QMimeData* data)
{
    std::vector<std::string> files;
    if (!data || !data->hasUrls())
        return files;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            files.push_back(QFile::encodeName(url.toLocalFile()).toStdString());
    }
    return files;
}

// A file that cannot be imported or loaded is passed over and the rest go on: of three files with
// one bad, the step inserts two, and one undo removes both. If none is usable, the result is false
// and the history is untouched.
bool CFrameEditCommands::DropPictures(const std::vector<std::string>& files, POINT point)
{
    CDesignerApp& app = m_view.App();
    auto step = std::make_unique<CMultiCmd>();
    for (const std::string& file : files) {
        const std::optional<std::string> imported = CPictureImport::ImportChosen(app, file);
        // The image dialog's own check: the bitmap is loaded into the
        // catalog, or the user is told why not.
        if (!imported || !CFieldExchange::CheckBitmap(app.Boxes(), app.Catalog(), *imported, nullptr))
            continue;
        ObjectProps props;
        props.type = kImageObject;
        // An empty rect at the drop point, the same for every file, so several pictures dropped
        // together share their top left corner.
        props.rect = {point.x, point.y, point.x, point.y};
        props.imageFile = *imported;
        step->Add(std::make_unique<CInsertImageCmd>(m_view.Frame(), m_view.DesignerFrame(), app.Resolver(), props));
    }
    if (step->IsEmpty())
        return false;
    const bool done = m_view.ExecuteAndPush(std::move(step));
    m_view.update();
    return done;
}

void CFrameEditCommands::UndoStep(bool redo)
{
    CUndoStack& history = m_view.DesignerFrame().History();
    // Refused while a text is being edited, and when the history has no step in the direction
    // asked for.
    if (m_view.Edit() || (redo ? !history.CanRedo() : !history.CanUndo()))
        return;
    m_view.setFocus(Qt::OtherFocusReason);
    // Let go before the step runs, since the step may take that very object out of the frame.
    m_view.SetCurrent(nullptr);
    if (redo)
        history.Redo();
    else
        history.Undo();
    // The step may have brought back or removed highlighted objects, so the count is taken afresh
    // before the position is reported.
    m_view.Recount();
    m_view.update();
    m_view.ReportPosition();
}

// Edges that touch the client's count as inside, and then the user is not asked. Declining returns
// false with the window as it was.
bool CFrameEditCommands::FitObject(CScreenObject& object)
{
    const RECT& r = *object.GetRect();
    const RECT& client = m_view.ClientRect();
    if (r.left >= client.left && r.top >= client.top && r.right <= client.right && r.bottom <= client.bottom)
        return true;
    if (ShowMessage(m_view.App().Boxes(), DesignerStrings().Text(strings::designer::kGrowWindowQuestion),
                    DesignerStrings().Text(strings::designer::kDesignerName),
                    MessageButtons::YesNo) != MessageAnswer::Yes)
        return false;
    const RECT u = {std::min(r.left, client.left), std::min(r.top, client.top), std::max(r.right, client.right),
                    std::max(r.bottom, client.bottom)};
    // The window grows by the frame's growth as the editor shows it.
    const CZoom& zoom = m_view.Zoom();
    // A reference, so the frame's stored placement grows even when no window is open; an open
    // window is then set to the same rectangle.
    RECT& placed = m_view.DesignerFrame().m_rectWnd;
    // Both widths are converted before subtracting, because a reduced zoom can show several frame
    // sizes as one. At double size, a client of 400 that must reach 450 adds 900 - 800 = 100
    // screen pixels.
    placed.right += zoom.ToScreen(u.Width()) - zoom.ToScreen(client.Width());
    placed.bottom += zoom.ToScreen(u.Height()) - zoom.ToScreen(client.Height());
    if (CFrameEditWindow* window = m_view.DesignerFrame().Window())
        window->setGeometry(placed.left, placed.top, placed.Width(), placed.Height());
    return true;
}

void CFrameEditCommands::ShowContextMenu(QPoint global)
{
    // The commands go the way of every command, through the main window.
    QWidget* main = m_view.window();
    const auto post = [main](int id) { QCoreApplication::postEvent(main, new CDesignerEvent(kCommandEvent, id)); };
    QMenu menu(&m_view);
    const auto add = [&](const char* text, int id, bool enabled) {
        // The id and post are captured by value, because the action fires after this call of add
        // has returned.
        QAction* action = menu.addAction(QString::fromUtf8(text), &m_view, [post, id] { post(id); });
        action->setEnabled(enabled);
    };
    add("Bring To Front", cmd::kBringToFront, m_view.Current() != nullptr);
    add("Send To Back", cmd::kSendToBack, m_view.Current() != nullptr);
    menu.addSeparator();
    add("Cut", cmd::kCut, m_view.SelectedCount() >= 1);
    add("Copy", cmd::kCopy, m_view.SelectedCount() >= 1);
    add("Paste", cmd::kPaste, m_view.DesignerFrame().Workspace().CanPaste());
    menu.addSeparator();
    add("Properties", cmd::kProperties, true);
    add("Project Settings", cmd::kProjectSettings, true);
    menu.exec(global);
}

bool CFrameEditCommands::HandleKey(const QKeyEvent& event)
{
    // Other flags, such as the one Qt sets for keypad keys, are masked out so that they cannot
    // spoil the exact comparison with Ctrl below.
    const Qt::KeyboardModifiers modifiers =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    switch (event.key()) {
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        m_view.DeleteSelection();
        m_view.update();
        return true;
    case Qt::Key_A:
        // Ctrl must be the only modifier: Ctrl+Shift+A selects nothing. Delete and Backspace above
        // act whatever modifiers are held.
        if (modifiers == Qt::ControlModifier)
            m_view.SelectAll(true);
        return true;
    default:
        return false;
    }
}

bool CFrameEditCommands::HandleEvent(QEvent& event)
{
    const auto& designerEvent = static_cast<const CDesignerEvent&>(event);
    switch (int(event.type())) {
    case kCommandEvent: {
        const int id = int(designerEvent.First());
        // Every id other than Properties goes on to the layout commands, which record nothing for
        // one they do not know.
        if (id == cmd::kProperties)
            m_view.RunProperties();
        else
            m_view.RunLayoutCommand(id);
        return true;
    }
    case kSetFontStyleEvent: {
        // Italic sits in the lowest byte and underline in bits 16 to 23: 0x00010000 is underline
        // alone, 0x00010001 both. The weight travels separately, as the event's first value.
        const std::int64_t style = designerEvent.Second();
        m_view.ApplyFontStyle(std::int32_t(designerEvent.First()), (style & 0xFF) != 0, ((style >> 16) & 0xFF) != 0);
        return true;
    }
    case kSetTextColorEvent:
        m_view.ApplyTextColor(int(designerEvent.First()), COLORREF(designerEvent.Second()));
        return true;
    default:
        return false;
    }
}

}  // namespace designer
