// The rules of the property sheet that the link, frame and project
// settings sheets share, on pages that record what the sheet asks of
// them: pages made when first shown, only the page being left checked,
// a refusing page keeping the user (tab or OK), OK running the shown
// pages' OK in order.

#include "tests/support/ScriptedMessageBox.h"
#include "designer/properties/PropertySheet.h"
#include "designer/properties/PropertySheetPage.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace designer;

namespace {

// Each hook writes its page's name and what was asked into one log shared by the pages, so a test
// can compare the order of calls across pages.
class CRecordingPage : public CPropertySheetPage {
public:
    // The base is built before m_name, so it still gets the name that is then moved from. The log
    // is held by reference and must outlive the page.
    CRecordingPage(CMessageBox& boxes, std::string name, std::vector<std::string>& log)
        : CPropertySheetPage(boxes, name, QSize(100, 50)), m_name(std::move(name)), m_log(log)
    {
    }

    void OnSetActive() override { m_log.push_back(m_name + " active"); }
    bool OnKillActive() override
    {
        m_log.push_back(m_name + " check");
        return m_bPasses;
    }
    void OnOK() override { m_log.push_back(m_name + " ok"); }

    // What OnKillActive answers; false makes the page refuse to be left.
    bool m_bPasses = true;
    // Null until the page is first shown and OnInitDialog runs.
    QLineEdit* m_pField = nullptr;

protected:
    void OnInitDialog() override
    {
        m_log.push_back(m_name + " made");
        m_pField = AddEdit(1000, 5, 5, 60);
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
};

class SheetRulesTest : public ::testing::Test {
protected:
    // The pages are added before the sheet is shown, and firstPage counts from zero: Open(1)
    // starts on page "two".
    CPropertySheet& Open(int firstPage = 0)
    {
        m_sheet = std::make_unique<CPropertySheet>("Sheet", nullptr, firstPage);
        for (const char* name : {"one", "two", "three"}) {
            m_pages.push_back(new CRecordingPage(m_boxes, name, m_log));
            m_sheet->AddPage(m_pages.back());
        }
        m_sheet->show();
        return *m_sheet;
    }
    // Empties the log as it returns it, so each comparison covers just the calls since the last
    // one.
    std::vector<std::string> TakeLog() { return std::exchange(m_log, {}); }
    QTabBar* Tabs() const { return m_sheet->findChild<QTabBar*>(); }

    CScriptedMessageBox m_boxes;
    std::vector<std::string> m_log;
    // Declared after m_boxes and m_log, which the pages refer to, so it is destroyed before them.
    std::unique_ptr<CPropertySheet> m_sheet;
    std::vector<CRecordingPage*> m_pages;
};

TEST_F(SheetRulesTest, OnlyTheFirstPageIsMadeAsTheSheetOpens)
{
    CPropertySheet& sheet = Open(1);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"two made", "two active"}));
    EXPECT_EQ(sheet.ActivePageIndex(), 1);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
    EXPECT_EQ(sheet.focusWidget(), m_pages[1]->m_pField);
    EXPECT_FALSE(m_pages[0]->IsCreated());
    EXPECT_FALSE(m_pages[2]->IsCreated());
}

TEST_F(SheetRulesTest, LeavingChecksOnlyThePageLeft)
{
    CPropertySheet& sheet = Open();
    TakeLog();
    EXPECT_TRUE(sheet.SetActivePage(2));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"one check", "three made", "three active"}));
    EXPECT_TRUE(sheet.SetActivePage(0));
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"three check", "one active"})) << "made once";
    EXPECT_FALSE(m_pages[1]->IsCreated());
}

TEST_F(SheetRulesTest, ARefusingPageKeepsTheUserAlsoOnATabClick)
{
    CPropertySheet& sheet = Open();
    m_pages[0]->m_bPasses = false;
    TakeLog();
    // The tab bar has already moved when it reports the change, so a refusal means moving it back;
    // the single check in the log shows that this does not ask the page again.
    Tabs()->setCurrentIndex(1);  // as a click on the tab
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"one check"});
    EXPECT_EQ(sheet.ActivePageIndex(), 0);
    EXPECT_EQ(Tabs()->currentIndex(), 0) << "the tab goes back to the page kept";
    EXPECT_FALSE(m_pages[1]->IsCreated());

    m_pages[0]->m_bPasses = true;
    Tabs()->setCurrentIndex(1);
    EXPECT_EQ(sheet.ActivePageIndex(), 1);
    EXPECT_EQ(Tabs()->currentIndex(), 1);
}

TEST_F(SheetRulesTest, OkChecksTheActivePageThenRunsTheShownPagesOkInOrder)
{
    CPropertySheet& sheet = Open();
    // Goes past page "two", which is why "two ok" is absent below: a page that was not shown has
    // nothing to apply.
    sheet.SetActivePage(2);
    TakeLog();
    m_pages[2]->m_bPasses = false;
    sheet.accept();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"three check"}) << "a refusing page: no page applies";
    EXPECT_TRUE(sheet.isVisible());

    m_pages[2]->m_bPasses = true;
    sheet.accept();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"three check", "one ok", "three ok"}));
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

TEST_F(SheetRulesTest, CancelChecksAndAppliesNothing)
{
    CPropertySheet& sheet = Open();
    // The page would refuse if it were asked, so the empty log shows that Cancel does not ask it.
    m_pages[0]->m_bPasses = false;
    TakeLog();
    sheet.findChild<QPushButton*>(QStringLiteral("IDCANCEL"))->click();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
}

}  // namespace
