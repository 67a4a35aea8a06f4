/*
 * Checks that scripted message boxes answer in the order queued and keep each shown box's text,
 * caption and buttons. Answers must be queued before ShowMessage is called. A box without an
 * answer and an answer without a box must each fail the running test.
 */
#include "tests/support/ScriptedMessageBox.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

namespace {

TEST(ScriptedMessageBox, RecordsTextsAndReplaysAnswers)
{
    CScriptedMessageBox boxes;
    boxes.Answer(MessageAnswer::No);
    boxes.Answer(MessageAnswer::Ok);
    EXPECT_EQ(ShowMessage(boxes, "Save changes?", "OMDev", MessageButtons::YesNoCancel), MessageAnswer::No);
    EXPECT_EQ(ShowMessage(boxes, "Done.", "OMDev"), MessageAnswer::Ok);
    ASSERT_EQ(boxes.ShownBoxes().size(), 2u);
    EXPECT_EQ(boxes.ShownBoxes()[0].text, "Save changes?");
    EXPECT_EQ(boxes.ShownBoxes()[0].buttons, MessageButtons::YesNoCancel);
    EXPECT_EQ(boxes.ShownBoxes()[1].caption, "OMDev");
}

TEST(ScriptedMessageBox, UnexpectedBoxFailsTheTest)
{
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedMessageBox boxes;
            ShowMessage(boxes, "surprise", "Ombrix");
        },
        "unexpected message box: \"surprise\"");
}

TEST(ScriptedMessageBox, UnusedAnswerFailsTheTest)
{
    // The leftover Yes can only be noticed when the object is destroyed, so it has to die inside
    // these braces, where gtest catches the failure.
    EXPECT_NONFATAL_FAILURE(
        {
            CScriptedMessageBox boxes;
            boxes.Answer(MessageAnswer::Yes);
        },
        "never shown");
}

}  // namespace
