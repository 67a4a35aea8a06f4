// The help and tutorial programs the designer starts from F1, the menus
// and the dialogs' help buttons, on a real X server: the window each opens
// and the one window a later start reuses.

#include "tests/e2e/DesignerSession.h"
#include "model/ObjectCodes.h"
#include "tests/support/WaitFor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::chrono::seconds kHelpShown{5};
const std::string kHelpContents = "Ombrix Developer Help - Contents";
const std::string kPathTopic = "Ombrix Developer Tutorial - How to Specify a Path";
const std::string kLesson = "Ombrix Developer Tutorial - Your first console in ten steps";

class DesignerHelpTest : public DesignerSession {
protected:
    std::optional<CXWindows::Window> WaitForTitleWithin(const std::string& title, std::chrono::seconds timeout) const
    {
        std::vector<CXWindows::Window> windows;
        if (!WaitFor([&] { return !(windows = m_x->WithTitle(title)).empty(); }, timeout))
            return std::nullopt;
        return windows.front();
    }
};

TEST_F(DesignerHelpTest, F1OpensTheHelpContents)
{
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "F1"));
    const std::optional<CXWindows::Window> help = WaitForTitleWithin(kHelpContents, kHelpShown);
    ASSERT_TRUE(help) << "no \"" << kHelpContents << "\" within " << kHelpShown.count() << " s";

    EXPECT_EQ(m_x->WithTitle(kHelpContents).size(), 1u);
}

// The link sheet's "?" beside the path opens the tutorial on paths; Help >
// Tutorial then shows the lesson in that same window.
TEST_F(DesignerHelpTest, TheLinkSheetsQuestionMarkOpensTheTutorialOnPathsInAWindowLaterStartsReuse)
{
    m_project.AddLink(*m_pFrame, RECT{200, 100, 260, 140}, kQuit);
    ASSERT_NO_FATAL_FAILURE(StartOnProject());
    const std::optional<CXWindows::Rect> editor = WaitForBlock(kFrameColour, kFrameWidth, kFrameHeight);
    ASSERT_TRUE(editor);
    ASSERT_NO_FATAL_FAILURE(Click(editor->x + 210, editor->y + 110));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "ctrl+p"));
    const std::optional<CXWindows::Window> sheet = WaitForWindow("Link Properties");
    ASSERT_TRUE(sheet);
    // Launch Application enables the path, its "...", the command line and
    // the "?", in that order after the command list.
    ASSERT_NO_FATAL_FAILURE(Press(*sheet, "Down Down Down Down Tab Tab Tab Tab space"));
    const std::optional<CXWindows::Window> tutorial = WaitForTitleWithin(kPathTopic, kHelpShown);
    ASSERT_TRUE(tutorial) << "no \"" << kPathTopic << "\" within " << kHelpShown.count() << " s";

    ASSERT_NO_FATAL_FAILURE(Press(*sheet, "Escape"));
    ASSERT_TRUE(WaitForNoWindow("Link Properties"));
    ASSERT_NO_FATAL_FAILURE(Press(m_main, "alt+h Return"));
    EXPECT_TRUE(WaitFor([&] { return m_x->Title(*tutorial) == kLesson; }, kTimeout))
        << "the tutorial's window shows \"" << m_x->Title(*tutorial) << "\"";
    EXPECT_EQ(m_x->WithTitle(kLesson).size(), 1u);
}

}  // namespace
