/*
 * Shows check results as rows and turns a double click into a call of the pick callback. Fill
 * stores a frame serial and an object index in each row, and the click handler reads them back, so
 * no row holds a pointer to a frame.
 */
#include "designer/build/ConsoleCheckBar.h"

#include "platform/gui/QtStoredText.h"
#include "designer/editor/DesignerFrame.h"

#include <QListWidget>
#include <QStyle>

namespace designer {

CConsoleCheckBar::CConsoleCheckBar(QWidget* parent)
    : QDockWidget(QStringLiteral("Check Console"), parent), m_pList(new QListWidget(this))
{
    setObjectName(QStringLiteral("CheckConsoleBar"));
    m_pList->setObjectName(QStringLiteral("CheckConsoleList"));
    setWidget(m_pList);
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const auto serial = item->data(kSerialRole).toULongLong();
        // Serial 0 marks a row without a frame, and m_pick is empty until SetPick is called;
        // either way the click does nothing.
        if (serial != 0 && m_pick)
            m_pick(serial, item->data(kObjectRole).toInt());
    });
}

void CConsoleCheckBar::Fill(const std::vector<CheckProblem>& problems, const std::vector<CConsoleFrame*>& frames)
{
    m_pList->clear();
    const QIcon error = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const CheckProblem& problem : problems) {
        auto* item = new QListWidgetItem(problem.error ? error : warning, FromStored(CConsoleCheck::Line(problem)));
        // With three frames, indexes 0 to 2 get a serial, while -1 or 3 gives 0.
        const bool inFrame = problem.frameIndex >= 0 && std::size_t(problem.frameIndex) < frames.size();
        item->setData(kSerialRole,
                      inFrame ? qulonglong(CDesignerFrame::Of(*frames[std::size_t(problem.frameIndex)]).Serial()) : 0);
        item->setData(kObjectRole, problem.objectIndex);
        m_pList->addItem(item);
    }
}

}  // namespace designer
