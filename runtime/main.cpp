// Ombrix: plays the console in the current folder.

#include "runtime/ConsoleApp.h"
#include "runtime/ConsoleView.h"
#include "DriveRoot.h"
#include "runtime/LinkCommands.h"
#include "runtime/MainFrame.h"
#include "QtMessageBox.h"
#include "QtPlatform.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

using namespace runtime;

std::string CommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    return line;
}

int Run(int argc, char** argv)
{
    QApplication qtApp(argc, argv);
    CQtPlatform::Install();
    CQtMessageBox boxes;
    CMessageBox::SetCurrent(&boxes);

    auto app = std::make_unique<CConsoleApp>();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = app->Load(CommandLine(argc, argv), CDriveRoot::ForProgram(CDriveRoot::ProgramPath()));
    QGuiApplication::restoreOverrideCursor();
    if (!loaded)
        return 1;

    int status = 0;
    {
        CMainFrame window(*app);
        CLinkCommands commands(window);
        window.View()->SetLinkHandler([&commands](CLinkObject& link) { commands.RunCommand(link); });
        CConsoleFrame* first = app->GetFirstFrame();
        window.CentreFor(*first);
        window.show();
        window.SetFrame(first);
        if (app->Settings().m_bStartupSound)
            app->PlaySound(app->Settings().m_strStartupSound);
        status = qtApp.exec();
    }
    app.reset();  // stops the sound and removes the extracted sound files
    CMessageBox::SetCurrent(nullptr);
    return status;
}

}  // namespace

int main(int argc, char** argv)
{
    const int status = Run(argc, argv);
    // Workers may still wait for a program the console started; they hold
    // nothing that needs cleaning, so the process ends without waiting.
    std::fflush(nullptr);
    ::_exit(status);
}
