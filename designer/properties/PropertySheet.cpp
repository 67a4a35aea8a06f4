/*
 * Runs a sheet of tabbed pages from its first showing to OK. Tab clicks and the keyboard shortcuts
 * lead to SetActivePage, which asks the page in front whether it may be left and then has Activate
 * create, show and focus the new one. m_nActive is the authority on which page is in front; the
 * tab bar and the stack are made to follow it. The pages have to be added before the sheet is
 * shown, as the first showing picks the opening page.
 */
#include "designer/properties/PropertySheet.h"

#include "designer/properties/DialogUnits.h"
#include "designer/properties/PropertySheetPage.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace designer {

CPropertySheet::CPropertySheet(const std::string& caption, QWidget* parent, int firstPage)
    : QDialog(parent), m_pTabs(new QTabBar(this)), m_pStack(new QStackedWidget(this)), m_nFirstPage(firstPage)
{
    setWindowTitle(QString::fromStdString(caption));
    setFont(DialogFont());
    m_pTabs->setDrawBase(false);
    m_pStack->setFrameShape(QFrame::StyledPanel);

    auto* ok = m_pOk = new QPushButton(tr("OK"), this);
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    auto* cancel = m_pCancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    cancel->setAutoDefault(false);
    auto* help = m_pHelp = new QPushButton(tr("Help"), this);
    help->setObjectName(QStringLiteral("IDHELP"));
    help->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &CPropertySheet::accept);
    connect(cancel, &QPushButton::clicked, this, &CPropertySheet::reject);
    connect(help, &QPushButton::clicked, this, &CPropertySheet::OnHelp);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->addWidget(m_pTabs);
    layout->addWidget(m_pStack);
    layout->addSpacing(DialogUnitsToPixels(QRect(0, 0, 0, 7)).height());
    layout->addLayout(buttons);
    // The sheet keeps to its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_pTabs, &QTabBar::currentChanged, this, &CPropertySheet::OnTabChanged);
    // The keys of the window system's own sheets go from tab to tab.
    const auto step = [this](int by) {
        // Adding the page count keeps the remainder from going negative: with 3 pages, stepping
        // back from page 0 gives (0 - 1 + 3) % 3 = 2.
        if (PageCount() > 0)
            SetActivePage((m_nActive + by + PageCount()) % PageCount());
    };
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this), &QShortcut::activated, this,
            [step] { step(1); });
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this), &QShortcut::activated, this,
            [step] { step(-1); });
}

void CPropertySheet::AddPage(CPropertySheetPage* page)
{
    m_pages.push_back(page);
    m_pStack->addWidget(page);
    // The first tab added becomes current and would signal it; unblocked, that would activate the
    // page before the sheet is shown and ignore m_nFirstPage.
    const QSignalBlocker blocker(m_pTabs);
    m_pTabs->addTab(page->Title());
}

bool CPropertySheet::SetActivePage(int index)
{
    if (index < 0 || index >= PageCount())
        return false;
    // Choosing the page already in front succeeds without running its check.
    if (index == m_nActive)
        return true;
    if (m_nActive >= 0 && !Page(m_nActive)->OnKillActive())
        return false;
    Activate(index);
    return true;
}

// Brings a page forward without asking the one being left; the caller has done that, and has
// checked the index. The controls must exist before OnSetActive and the focus move can use them.
void CPropertySheet::Activate(int index)
{
    CPropertySheetPage* page = Page(index);
    if (!page->IsCreated()) {
        page->Create();
        KeepButtonsLast();
    }
    m_nActive = index;
    m_pStack->setCurrentWidget(page);
    {
        // Blocked because a change made here would come back through OnTabChanged.
        const QSignalBlocker blocker(m_pTabs);
        m_pTabs->setCurrentIndex(index);
    }
    page->OnSetActive();
    page->FocusFirstControl();
}

void CPropertySheet::KeepButtonsLast()
{
    // The window's focus chain is a ring: the last control that takes
    // the focus before the sheet is the last one Tab reaches (what takes
    // none, a colour button's swatch, cannot head a move).
    QWidget* last = previousInFocusChain();
    while (last != this && last->focusPolicy() == Qt::NoFocus)
        last = last->previousInFocusChain();
    if (last == m_pHelp || last == this)
        return;
    setTabOrder(last, m_pOk);
    setTabOrder(m_pOk, m_pCancel);
    setTabOrder(m_pCancel, m_pHelp);
}

void CPropertySheet::OnTabChanged(int index)
{
    // The tab bar has moved already; it shows the page being left until
    // that page's check lets the user go.
    {
        const QSignalBlocker blocker(m_pTabs);
        m_pTabs->setCurrentIndex(m_nActive);
    }
    // m_nActive is still the old page here. Going from tab 0 to tab 2, the bar is first put back
    // to 0; only if page 0 agrees does Activate move it to 2.
    SetActivePage(index);
}

void CPropertySheet::OnHelp()
{
    if (m_nActive >= 0)
        Page(m_nActive)->OnHelp();
}

void CPropertySheet::showEvent(QShowEvent* event)
{
    // Only the first showing opens a page; a later one keeps the page in front. A first page out
    // of range falls back to page 0.
    if (m_nActive < 0 && PageCount() > 0)
        Activate(m_nFirstPage >= 0 && m_nFirstPage < PageCount() ? m_nFirstPage : 0);
    QDialog::showEvent(event);
}

void CPropertySheet::accept()
{
    // Checking the front page is enough: the other created pages passed their check when they were
    // left. A refusal stops here, before any page has applied its values.
    if (m_nActive >= 0 && !Page(m_nActive)->OnKillActive())
        return;
    for (CPropertySheetPage* page : m_pages)
        if (page->IsCreated())
            page->OnOK();
    QDialog::accept();
}

}  // namespace designer
