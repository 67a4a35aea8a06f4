// The sounds of the player's view: a link's mouse-over sound as the pointer
// enters it, its click sound, and the sound of a frame as it is shown.

#include "runtime/ConsoleApp.h"
#include "tests/runtime/ConsoleFolder.h"
#include "runtime/ConsoleView.h"
#include "runtime/MainFrame.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace runtime;
using Strings = std::vector<std::string>;

// Links, top to bottom: A and B side by side, C without sounds, D above E
// where they overlap.
class LinkSoundsTest : public ::testing::Test {
protected:
    // The folder must be filled and built before Load reads it, and the sounds are set on the
    // loaded links, not on those given to the folder, since the view shows the loaded frame.
    void SetUp() override
    {
        CConsoleFrame& frame = m_folder.AddFrame(2, 200, 120);
        m_folder.AddLink(frame, {0, 0, 50, 50});
        m_folder.AddLink(frame, {50, 0, 100, 50});
        m_folder.AddLink(frame, {120, 0, 170, 50});
        m_folder.AddLink(frame, {0, 60, 50, 100});
        m_folder.AddLink(frame, {25, 60, 75, 100});
        m_folder.Build();
        ASSERT_TRUE(m_app.Load("", "/"));
        // Sounds named after their links; what plays them is the test's.
        const char* const names[] = {"a", "b", nullptr, "d", "e"};
        // Names are matched to objects by position alone, so the frame may hold no more objects
        // than there are names, and each must be a link because the cast is unchecked.
        int i = 0;
        CConsoleFrame* loaded = m_app.GetFirstFrame();
        for (CScreenObject* o : loaded->Objects()) {
            auto* link = static_cast<CLinkObject*>(o);
            const char* name = names[i++];
            // The index has already moved on, so skipping C still leaves "d" for D.
            if (!name)
                continue;
            link->m_bHasOverSound = link->m_bHasClickSound = true;
            link->m_strOverSound = name;
            link->m_strClickSound = std::string("click ") + name;
        }
        m_window = std::make_unique<CMainFrame>(m_app);
        // Set before SetFrame, so that from the first frame on sounds are noted by name in
        // m_played.
        View().SetSoundPlayer([this](const std::string& name) { m_played.push_back(name); });
        m_window->SetFrame(loaded);
        m_window->show();
        QApplication::processEvents();
    }
    CConsoleView& View() { return *m_window->View(); }

    CConsoleFolder m_folder;
    CScriptedMessageBox m_boxes;
    CScriptedSoundOutput m_sounds;
    CConsoleApp m_app{m_boxes, m_sounds};
    // Made in SetUp once the app has loaded; declared after m_app, so it is destroyed before the
    // app it refers to.
    std::unique_ptr<CMainFrame> m_window;
    Strings m_played;
};

// What counts is which links are newly entered, not which one lies under the pointer. In the last
// case (10,80) enters D and plays "d", (30,80) adds E and plays "e", (60,80) leaves D silently,
// and (30,80) enters D again and plays "d" although E was never left. When both are entered in one
// move, only "e" is heard.
TEST_F(LinkSoundsTest, TheMouseOverSoundPlaysOnceEachTimeALinkIsEntered)
{
    struct Case { const char* name; std::vector<QPoint> moves; Strings played; };
    for (const Case& c : {
             Case{"moving inside the link", {{10, 10}, {11, 11}, {40, 40}, {20, 5}}, {"a"}},
             Case{"leaving and entering again", {{10, 10}, {10, 55}, {10, 10}, {12, 12}}, {"a", "a"}},
             Case{"straight into the adjacent link", {{10, 10}, {60, 10}, {10, 10}}, {"a", "b", "a"}},
             Case{"a link without a sound", {{130, 10}, {10, 10}}, {"a"}},
             Case{"entering two at once: the lower one's", {{30, 80}, {35, 85}}, {"e"}},
             Case{"entering the lower while over the upper", {{10, 80}, {30, 80}, {60, 80}, {30, 80}}, {"d", "e", "d"}},
         }) {
        SCOPED_TRACE(c.name);
        // Starting outside makes the first move of each case an entry, whatever the case before
        // ended on; clearing afterwards drops anything noted so far.
        View().HoverAt({190, 110});  // outside every link
        m_played.clear();
        for (const QPoint& p : c.moves)
            View().HoverAt(p);
        EXPECT_EQ(m_played, c.played);
    }
}

// The second hover is still inside A, yet "a" plays again, because the click makes the view forget
// which links the pointer was in.
TEST_F(LinkSoundsTest, AClickPlaysTheClickSoundAndTheLinkIsEnteredAfresh)
{
    View().HoverAt({10, 10});
    View().ClickAt({10, 10});
    View().HoverAt({11, 11});
    View().ClickAt({130, 10});  // no click sound
    EXPECT_EQ(m_played, (Strings{"a", "click a", "a"}));
}

TEST_F(LinkSoundsTest, AFrameWithASoundPlaysItWhenShown)
{
    CConsoleFrame* frame = m_app.GetFirstFrame();
    // SetUp has already shown this frame, so the list starts empty here.
    m_played.clear();
    frame->m_bHasSound = true;
    frame->m_strSound = "welcome";
    m_window->SetFrame(frame);
    // The name "welcome" stays in place, so the second showing proves that the flag alone decides.
    // The first proves that setting the frame already shown still plays its sound.
    frame->m_bHasSound = false;
    m_window->SetFrame(frame);
    EXPECT_EQ(m_played, Strings{"welcome"});
}

}  // namespace
