#include "designer/shell/FramesBar.h"

#include "resources/StringTables.h"
#include "designer/shell/FramesTree.h"

#include <QVBoxLayout>

namespace designer {

CFramesBar::CFramesBar(CFramesTree* tree, QWidget* parent)
    : QDockWidget(QString::fromStdString(DesignerStrings().Text(strings::designer::kConsoleFramesTitle)), parent),
      m_pTree(tree)
{
    setObjectName(QStringLiteral("132"));
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The tree fills the bar with a margin of 5 pixels on every side.
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(tree);
    content->setMinimumSize(kMinimumSize, kMinimumSize);
    tree->setMinimumSize(0, 0);
    setWidget(content);
    setMinimumWidth(kMinimumSize);
    // 130 x 277 dialog units of an 8-point face: about 200 pixels wide.
    resize(200, height());
}

}  // namespace designer
