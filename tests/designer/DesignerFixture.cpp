/*
 * Brings a designer up for one test and takes it down again. Start builds the application, then
 * the main window on top of it, and has to run before Title, TreeTexts or Close, which read what
 * it built. Qt queues part of the work, so Start, Close and TearDown finish with Settle, which
 * delivers it.
 */
#include "tests/designer/DesignerFixture.h"

#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"
#include "resources/StringTables.h"

#include <QApplication>
#include <QCoreApplication>

using namespace designer;

void DesignerTest::SetUp()
{
    // Every test starts from no recent files and no saved bar layout.
    DesignerSettings().clear();
}

void DesignerTest::TearDown()
{
    // The window was built on *m_app, so it goes first.
    m_window.reset();
    m_app.reset();
    Settle();
}

void DesignerTest::Start(const std::string& file)
{
    m_app = std::make_unique<CDesignerApp>(m_boxes, m_dialogs, m_sounds, file);
    m_window = std::make_unique<CMainFrame>(*m_app);
    m_app->SetWindowTitle(DesignerStrings().Text(strings::designer::kUntitledProject));
    m_window->resize(1000, 800);
    m_window->show();
    // Posted only when a file was named and either did not open or left the project path empty;
    // the Settle below delivers it.
    if (m_app->HasFileOnCommandLine() && (!m_window->Files().OpenDocumentFile(file) || m_app->ProjectPath().empty()))
        QCoreApplication::postEvent(m_window.get(), new CDesignerEvent(kCommandEvent, cmd::kNew));
    Settle();
}

bool DesignerTest::Close()
{
    const bool closed = m_window->close();
    Settle();
    return closed;
}

void DesignerTest::Settle()
{
    // Handling one event can post another, hence several rounds; the fixed count bounds them.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        // Windows closed by the user go once the loop is back.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
}

std::string DesignerTest::Title() const
{
    return m_window->windowTitle().toStdString();
}

std::vector<std::string> DesignerTest::TreeTexts() const
{
    std::vector<std::string> texts;
    CFramesTree& tree = m_window->Tree();
    if (tree.topLevelItemCount() == 0)
        return texts;
    QTreeWidgetItem* root = tree.topLevelItem(0);
    texts.push_back(root->text(0).toStdString());
    for (int i = 0; i < root->childCount(); ++i)
        texts.push_back(root->child(i)->text(0).toStdString());
    return texts;
}
