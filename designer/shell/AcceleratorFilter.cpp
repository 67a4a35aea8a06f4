/*
 * Turns key presses anywhere in the application into designer commands, ahead of the widget that
 * would otherwise get them. eventFilter first asks AppliesTo whether the key belongs to the main
 * window, then strips the event to plain keys and looks them up through CommandFor. A key that has
 * a command is claimed at its ShortcutOverride event and run through m_runner at the KeyPress that
 * follows. The lookup depends on the focused widget, because text entry keeps its editing keys.
 */
#include "designer/shell/AcceleratorFilter.h"

#include "designer/shell/CommandIds.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace designer {

namespace {

constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;

QKeyCombination Keys(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    return QKeyCombination(modifiers, key);
}

// A line edit, plain text edit or spin box counts whatever its state; a rich text edit or combo
// box counts only while it can be edited. No focus at all counts as no text entry.
bool IsTextEntry(const QWidget* widget)
{
    if (!widget)
        return false;
    if (qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
        qobject_cast<const QAbstractSpinBox*>(widget))
        return true;
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return false;
}

// What a text-entry control does with keys of the table: undo, redo,
// clipboard, select all, word moves and deletion.
bool IsEditingKey(QKeyCombination keys)
{
    // The modifiers must match exactly: Ctrl+Z is an editing key, Ctrl+Shift+Z is not.
    const Qt::KeyboardModifiers m = keys.keyboardModifiers();
    switch (keys.key()) {
    case Qt::Key_Z: case Qt::Key_Y: case Qt::Key_X: case Qt::Key_C: case Qt::Key_V: case Qt::Key_A:
        return m == Qt::ControlModifier;
    case Qt::Key_Insert:
        return m == Qt::ControlModifier || m == Qt::ShiftModifier;
    // In a text field these keep cut and word deletion; elsewhere the table gives Shift+Delete to
    // kCut and Ctrl+Delete to kRemoveFrame.
    case Qt::Key_Delete:
        return m == Qt::ShiftModifier || m == Qt::ControlModifier;
    case Qt::Key_Backspace:
        return m == Qt::AltModifier;
    // Without this case, Ctrl+Left in a text field would align objects instead of moving the caret
    // by a word.
    case Qt::Key_Left: case Qt::Key_Right: case Qt::Key_Up: case Qt::Key_Down:
        return m == Qt::ControlModifier;
    default:
        return false;
    }
}

// Qt reports Shift+Tab-like shifted keys with their shifted symbol on some
// layouts; the table speaks of the plain keys, without keypad marks.
QKeyCombination Normalised(const QKeyEvent& event)
{
    // Table entries are compared for equality, so an extra mark such as KeypadModifier would keep
    // an otherwise right key from matching.
    const Qt::KeyboardModifiers m =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return QKeyCombination(m, Qt::Key(event.key()));
}

}  // namespace

const std::vector<Accelerator>& AcceleratorTable()
{
    using namespace cmd;
    // Built on the first call and shared from then on. A command may have several rows, as kUndo
    // has Ctrl+Z and Alt+Backspace, but a key combination should have one, since the lookup stops
    // at the first match. Zooming in has four rows because plus and equal share a key on many
    // keyboards and may be reported with or without Shift.
    static const std::vector<Accelerator> table = {
        {Keys(Qt::ControlModifier, Qt::Key_N), kNew},
        {Keys(Qt::ControlModifier, Qt::Key_O), kOpen},
        {Keys(Qt::ControlModifier, Qt::Key_S), kSave},
        {Keys(kNone, Qt::Key_F5), kBuildConsole},
        {Keys(Qt::ShiftModifier, Qt::Key_F5), kTestConsole},
        {Keys(kNone, Qt::Key_F4), kExit},
        {Keys(Qt::ControlModifier, Qt::Key_Z), kUndo},
        {Keys(Qt::AltModifier, Qt::Key_Backspace), kUndo},
        {Keys(Qt::ControlModifier, Qt::Key_Y), kRedo},
        {Keys(Qt::ControlModifier, Qt::Key_X), kCut},
        {Keys(Qt::ShiftModifier, Qt::Key_Delete), kCut},
        {Keys(Qt::ControlModifier, Qt::Key_C), kCopy},
        {Keys(Qt::ControlModifier, Qt::Key_Insert), kCopy},
        {Keys(Qt::ControlModifier, Qt::Key_V), kPaste},
        {Keys(Qt::ShiftModifier, Qt::Key_Insert), kPaste},
        {Keys(Qt::ControlModifier, Qt::Key_J), kDuplicate},
        {Keys(Qt::ControlModifier, Qt::Key_F), kNewFrame},
        {Keys(Qt::ControlModifier, Qt::Key_Delete), kRemoveFrame},
        {Keys(Qt::ControlModifier, Qt::Key_P), kProperties},
        {Keys(Qt::ControlModifier, Qt::Key_D), kProjectSettings},
        {Keys(Qt::ControlModifier, Qt::Key_H), kShowHighlighted},
        {Keys(Qt::ControlModifier, Qt::Key_B), kBold},
        {Keys(Qt::ControlModifier, Qt::Key_I), kItalic},
        {Keys(Qt::ControlModifier, Qt::Key_U), kUnderline},
        {Keys(Qt::AltModifier, Qt::Key_P), kPointer},
        {Keys(Qt::AltModifier, Qt::Key_I), kImage},
        {Keys(Qt::AltModifier, Qt::Key_T), kText},
        {Keys(Qt::AltModifier, Qt::Key_L), kLink},
        {Keys(Qt::ControlModifier, Qt::Key_Left), kAlignLeft},
        {Keys(Qt::ControlModifier, Qt::Key_Right), kAlignRight},
        {Keys(Qt::ControlModifier, Qt::Key_Up), kAlignTop},
        {Keys(Qt::ControlModifier, Qt::Key_Down), kAlignBottom},
        {Keys(kNone, Qt::Key_F9), kAlignVertCenter},
        {Keys(Qt::ShiftModifier, Qt::Key_F9), kAlignHorzCenter},
        {Keys(Qt::ControlModifier, Qt::Key_F9), kCenterVertical},
        {Keys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F9), kCenterHorizontal},
        {Keys(Qt::AltModifier, Qt::Key_Right), kSpaceAcross},
        {Keys(Qt::AltModifier, Qt::Key_Down), kSpaceDown},
        {Keys(Qt::AltModifier, Qt::Key_Left), kUnhandledAltLeft},
        {Keys(Qt::ControlModifier, Qt::Key_Equal), kZoomIn},
        {Keys(Qt::ControlModifier, Qt::Key_Plus), kZoomIn},
        {Keys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Plus), kZoomIn},
        {Keys(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_Equal), kZoomIn},
        {Keys(Qt::ControlModifier, Qt::Key_Minus), kZoomOut},
        {Keys(Qt::ControlModifier, Qt::Key_1), kActualSize},
        {Keys(Qt::ControlModifier, Qt::Key_2), kZoom200},
        {Keys(Qt::ControlModifier, Qt::Key_0), kFitFrame},
        {Keys(kNone, Qt::Key_F1), kHelpContents},
        {Keys(Qt::AltModifier, Qt::Key_A), kAbout},
    };
    return table;
}

CAcceleratorFilter::CAcceleratorFilter(QWidget* mainWindow, Runner runner)
    : QObject(mainWindow), m_pMainWindow(mainWindow), m_runner(std::move(runner))
{
    // Installed on the application rather than on the main window, because a filter on a widget
    // sees only that widget's own events and not those of its children or of floating bars.
    qApp->installEventFilter(this);
}

int CAcceleratorFilter::CommandFor(QKeyCombination keys, QWidget* focus) const
{
    // Must come before the table, which also holds these keys. With a line edit focused, Ctrl+C
    // gives 0 and stays with the field, while Ctrl+B is no editing key and still gives kBold.
    if (IsTextEntry(focus) && IsEditingKey(keys))
        return 0;
    for (const Accelerator& a : AcceleratorTable())
        if (a.keys == keys)
            return a.command;
    return 0;
}

bool CAcceleratorFilter::AppliesTo(QObject* watched) const
{
    // Only keys of the main window and its floating bars; a dialog or an
    // open menu has its own keys.
    auto* widget = qobject_cast<QWidget*>(watched);
    // The cast also turns away key events sent to objects that are not widgets, such as window
    // handles.
    if (!widget || QApplication::activePopupWidget() || QApplication::activeModalWidget())
        return false;
    QWidget* window = widget->window();
    // A floating bar is a window of its own, so it is known by its parent being the main window.
    return window == m_pMainWindow || window->parentWidget() == m_pMainWindow;
}

bool CAcceleratorFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    if (!AppliesTo(watched))
        return false;
    // Both event types let through above are carried by a QKeyEvent, which this cast relies on.
    auto* key = static_cast<QKeyEvent*>(event);
    // Asks for the focused widget and not the watched one, since an ignored key press is offered
    // to parent widgets too.
    const int command = CommandFor(Normalised(*key), QApplication::focusWidget());
    if (command == 0)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claim the key, so that no mnemonic or shortcut takes it; it
        // comes back as a key press.
        event->accept();
        return true;
    }
    // Runs only for the key press, not for the override before it, so one press gives one command.
    // The key is used up even if the command turns out to be disabled.
    m_runner(command);
    return true;
}

}  // namespace designer
