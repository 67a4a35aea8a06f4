#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QPushButton;
class QStackedWidget;
class QTabBar;

namespace designer {

class CPropertySheetPage;

// A modal sheet of tabbed pages with OK, Cancel and Help. A page's
// controls are made when it is first shown. Leaving a page (another tab,
// or OK) runs that page's check and only that one; a page that refuses
// keeps the user on it. OK then runs the OK of every page that was shown,
// in page order; pages never shown are left alone.
class CPropertySheet : public QDialog {
public:
    // firstPage: the page shown when the sheet opens.
    CPropertySheet(const std::string& caption, QWidget* parent, int firstPage);

    // Takes the page (as its child); pages keep the order they are added in.
    void AddPage(CPropertySheetPage* page);
    int PageCount() const { return int(m_pages.size()); }
    CPropertySheetPage* Page(int index) const { return m_pages.at(std::size_t(index)); }
    // The page in front; -1 before the sheet has shown one.
    int ActivePageIndex() const { return m_nActive; }
    // Leaves the page in front for that one, as a click on its tab does;
    // false when the page being left refused.
    bool SetActivePage(int index);

    // OK: the page in front is checked, then every shown page applies.
    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Activate(int index);
    // A page's controls are made after the sheet's buttons: the buttons
    // are put back at the end of the tab order, where they stand.
    void KeepButtonsLast();
    void OnTabChanged(int index);
    void OnHelp();

    std::vector<CPropertySheetPage*> m_pages;
    QTabBar* m_pTabs;
    QStackedWidget* m_pStack;
    QPushButton* m_pOk;
    QPushButton* m_pCancel;
    QPushButton* m_pHelp;
    int m_nFirstPage;
    int m_nActive = -1;
};

}  // namespace designer
