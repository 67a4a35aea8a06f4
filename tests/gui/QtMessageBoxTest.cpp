/*
 * Drives CQtMessageBox through real modal boxes and checks both what they show and what they
 * return. A modal call blocks until the box is closed, so each case first queues a zero-delay
 * timer, which the box's own event loop then runs. The timer's code records text, caption and
 * button texts in a Seen, then ends the box with a click or a key. The Seen is read after the call
 * has returned, so it has to outlive the box.
 */
#include "platform/gui/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

struct Seen {
    QString text, caption;
    QStringList buttons;
};

// Presses the button with the given text of the box on screen once the
// loop runs, or Return or Escape.
void PressWhenShown(const QString& press, Seen& seen)
{
    // seen is captured by reference, so the caller's object must live until the loop has run this;
    // press is copied.
    QTimer::singleShot(0, [&seen, press] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A failed assertion leaves just this lambda, before box is dereferenced.
        ASSERT_NE(box, nullptr);
        seen = {box->text(), box->windowTitle(), {}};
        QAbstractButton* target = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            // Button texts may carry the '&' of a keyboard shortcut, so "&Yes" is recorded and
            // compared as "Yes". text() returns a copy, so the button keeps its own.
            seen.buttons << b->text().remove('&');
            if (b->text().remove('&') == press)
                target = b;
        }
        // Clicked after the loop, so that seen lists all the buttons and not just those up to the
        // match.
        if (target) {
            target->click();
        } else if (press == "(return)") {
            // Sent to the box itself and not to a button, so that the answer tells which button
            // the box takes as its default.
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &enter);
        } else {
            // A press that names no button of the box ends up here too, so the box is still asked
            // to close.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QCoreApplication::sendEvent(box, &escape);
        }
    });
}

// Shows a box through the Qt implementation and presses the button with
// the given text once it is on screen.
MessageAnswer ShowAndPress(MessageButtons buttons, const QString& press, Seen& seen)
{
    // Has to come before Show, which does not return while the box is open.
    PressWhenShown(press, seen);
    CQtMessageBox boxes;
    return boxes.Show("Save changes to\nFrame 1?", "OMDev", buttons);
}

TEST(QtMessageBox, ShowsTextCaptionAndButtonsAndReturnsTheAnswer)
{
    struct Case { MessageButtons buttons; const char* press; MessageAnswer answer; int count; };
    const Case cases[] = {
        {MessageButtons::Ok, "OK", MessageAnswer::Ok, 1},
        {MessageButtons::YesNo, "No", MessageAnswer::No, 2},
        {MessageButtons::YesNo, "Yes", MessageAnswer::Yes, 2},
        {MessageButtons::YesNoCancel, "Cancel", MessageAnswer::Cancel, 3},
        {MessageButtons::YesNoCancel, "(escape)", MessageAnswer::Cancel, 3},
        {MessageButtons::YesNo, "(escape)", MessageAnswer::No, 2},
        {MessageButtons::YesNo, "(return)", MessageAnswer::Yes, 2},
        // Return keeps to the cautious answer.
        {MessageButtons::YesNoDefaultNo, "(return)", MessageAnswer::No, 2},
        {MessageButtons::YesNoDefaultNo, "Yes", MessageAnswer::Yes, 2},
        {MessageButtons::YesNoDefaultNo, "(escape)", MessageAnswer::No, 2},
    };
    for (const Case& c : cases) {
        // A new Seen for each case, so that nothing recorded for the previous box can satisfy the
        // checks.
        Seen seen;
        EXPECT_EQ(ShowAndPress(c.buttons, c.press, seen), c.answer) << c.press;
        EXPECT_EQ(seen.text, "Save changes to\nFrame 1?");
        EXPECT_EQ(seen.caption, "OMDev");
        EXPECT_EQ(seen.buttons.size(), c.count) << seen.buttons.join(",").toStdString();
    }
}

TEST(QtMessageBox, ChooseShowsTheButtonsTextsAndReturnsTheIndexChosen)
{
    struct Case { const char* press; std::size_t chosen; };
    const Case cases[] = {
        {"Recover", 0}, {"Discard", 1}, {"Later", 2},
        {"(return)", 0},  // the default button
        {"(escape)", 2},  // the escape button
    };
    for (const Case& c : cases) {
        Seen seen;
        PressWhenShown(c.press, seen);
        CQtMessageBox boxes;
        // The last two arguments are indexes into the list, counted from 0.
        EXPECT_EQ(boxes.Choose("Recover <b>x</b>?", "OMDev", {"Recover", "Discard", "Later"}, 0, 2), c.chosen)
            << c.press;
        EXPECT_EQ(seen.text, "Recover <b>x</b>?");
        EXPECT_EQ(seen.caption, "OMDev");
        EXPECT_EQ(seen.buttons, (QStringList{"Recover", "Discard", "Later"}));
    }
}

}  // namespace
