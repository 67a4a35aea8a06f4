/*
 * Puts a question or a notice to the user in a modal Qt message box and turns the way it was
 * closed into an answer. Show offers a fixed set of buttons and answers with a MessageAnswer;
 * Choose offers the caller's labels and answers with an index. Both name the default and escape
 * buttons before exec and read the clicked button after it.
 */
#include "platform/gui/QtMessageBox.h"

#include "platform/gui/QtStoredText.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace {

QMessageBox::StandardButtons ButtonsFor(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    // Leaves the switch, so that a value outside the enumeration gets an Ok button too.
    case MessageButtons::Ok: break;
    }
    return QMessageBox::Ok;
}

// The answer of a box closed without a button (Escape, the title bar's
// close box): the most cautious choice it offers.
MessageAnswer DismissAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::YesNo:
    case MessageButtons::YesNoDefaultNo: return MessageAnswer::No;
    case MessageButtons::YesNoCancel: return MessageAnswer::Cancel;
    case MessageButtons::Ok: break;
    }
    return MessageAnswer::Ok;
}

MessageAnswer AnswerFor(QMessageBox::StandardButton button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Ok: return MessageAnswer::Ok;
    // No clicked button arrives here as NoButton; for YesNoCancel the answer is then Cancel.
    default: return DismissAnswer(buttons);
    }
}

}  // namespace

MessageAnswer CQtMessageBox::Show(const std::string& text, const std::string& caption, MessageButtons buttons)
{
    QMessageBox box(buttons == MessageButtons::Ok ? QMessageBox::Warning : QMessageBox::Question,
                    FromStored(caption), FromStored(text), ButtonsFor(buttons),
                    m_pParent ? m_pParent : QApplication::activeWindow());
    // Texts name files and quote documents; a "<" in them is no markup.
    box.setTextFormat(Qt::PlainText);
    // Escape and the close box press this button, in step with DismissAnswer. A lone Ok needs no
    // naming, as Qt takes an only button for it.
    if (buttons == MessageButtons::YesNoCancel)
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons == MessageButtons::YesNo || buttons == MessageButtons::YesNoDefaultNo)
        box.setEscapeButton(QMessageBox::No);
    if (buttons == MessageButtons::YesNoDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    box.exec();
    return AnswerFor(box.standardButton(box.clickedButton()), buttons);
}

std::size_t CQtMessageBox::Choose(const std::string& text, const std::string& caption,
                                  const std::vector<std::string>& buttons, std::size_t defaultButton,
                                  std::size_t escapeButton)
{
    QMessageBox box(QMessageBox::Question, FromStored(caption), FromStored(text), QMessageBox::NoButton,
                    m_pParent ? m_pParent : QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    std::vector<QPushButton*> added;
    // Added in order, so a place in added is the same place in buttons. The role says nothing of
    // accepting or rejecting, so Qt cannot work out an escape button from it when there are
    // several.
    for (const std::string& label : buttons)
        added.push_back(box.addButton(FromStored(label), QMessageBox::ActionRole));
    // An index past the end, such as 2 for two buttons, leaves the choice of default to Qt.
    if (defaultButton < added.size())
        box.setDefaultButton(added[defaultButton]);
    if (escapeButton < added.size())
        box.setEscapeButton(added[escapeButton]);
    box.exec();
    // Compared by pointer, so two buttons with the same label still give different answers.
    for (std::size_t i = 0; i < added.size(); ++i)
        if (box.clickedButton() == added[i])
            return i;
    // Reached when the click matches no label, as with an empty list, where Qt shows an OK of its
    // own. The caller's value goes back unchecked, so it may lie outside buttons.
    return escapeButton;
}
