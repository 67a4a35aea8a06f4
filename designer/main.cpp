// OMDev: designs consoles.

#include "FileDialogs.h"
#include "QtFileDialogs.h"
#include "QtMessageBox.h"
#include "QtPlatform.h"
#include "StringTables.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/ProjectFiles.h"

#include <QApplication>
#include <QDir>

#include <string>

namespace {

using namespace designer;

// The project the command line names, as an absolute path; empty for none.
std::string FileOnCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith('-'))
            return QDir::current().absoluteFilePath(arguments[i]).toStdString();
    return {};
}

int Run(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    CQtPlatform::Install();
    CQtMessageBox boxes;
    CMessageBox::SetCurrent(&boxes);
    CQtFileDialogs dialogs;
    CFileDialogs::SetCurrent(&dialogs);

    int status = 0;
    {
        CDesignerApp app(FileOnCommandLine(QApplication::arguments()));
        CMainFrame window(app);
        boxes.SetParent(&window);
        dialogs.SetParent(&window);
        app.SetWindowTitle(DesignerStrings().Text(61243));
        window.showMaximized();
        if (app.HasFileOnCommandLine() && !window.Files().OpenDocumentFile(app.CommandLineFile()))
            QCoreApplication::postEvent(&window, new CDesignerEvent(kCommandEvent, cmd::kNew));
        status = qtApp.exec();
    }
    CFileDialogs::SetCurrent(nullptr);
    CMessageBox::SetCurrent(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    return Run(argc, argv);
}
