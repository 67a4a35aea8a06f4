#include "designer/shell/DesignerStartup.h"

#include "platform/core/FileDialogs.h"
#include "platform/gui/QtFileDialogs.h"
#include "platform/gui/QtMessageBox.h"
#include "platform/gui/QtPlatform.h"
#include "platform/gui/StandardOptions.h"
#include "resources/StringTables.h"
#include "platform/audio/WavePlayer.h"
#include "designer/editor/FrameEditView.h"
#include "designer/properties/QtPropertyEditors.h"
#include "designer/shell/AboutDlg.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/SplashWindow.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/Autosave.h"
#include "designer/shell/DesignerEvents.h"
#include "designer/shell/MainFrame.h"
#include "designer/shell/ProjectFiles.h"
#include "designer/shell/RecoveryOffer.h"

#include <QApplication>
#include <QDir>
#include <QScreen>

#include <optional>
#include <string>

namespace designer {

namespace {

// The project the command line names, as an absolute path; empty for none.
std::string FileOnCommandLine(const QStringList& arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i)
        if (!arguments[i].startsWith('-'))
            return QDir::current().absoluteFilePath(arguments[i]).toStdString();
    return {};
}

}  // namespace

int RunDesigner(int argc, char** argv, const StartOptions& options)
{
    const ProgramUsage usage{
        QStringLiteral("OMDev"),
        QStringLiteral("Ombrix Developer: designs consoles, the start-up menus of a CD-ROM, a USB stick or a\n"
                       "folder of software, and builds them into console folders that Ombrix plays."),
        {{QStringLiteral("project"), QStringLiteral("The project (.omd) to open."), QStringLiteral("[PROJECT.omd]")}}};
    if (const std::optional<int> answered = CStandardOptions::AnswerCommandLine(argc, argv, usage))
        return *answered;
    CQtPlatform::ChooseWindowSystem(argc, argv);
    CQtPlatform::EndWithoutWindowSystem([](const char* display) {
        return display ? DesignerStrings().Format(strings::designer::kCannotOpenNamedDisplay, {display})
                       : DesignerStrings().Text(strings::designer::kDisplayNotSet);
    });
    QApplication qtApp(argc, argv);
    CQtPlatform::Install();
    CQtMessageBox boxes;
    CQtFileDialogs dialogs;
    CFrameEditView::SetPaintObserver(options.paintObserver);

    int status = 0;
    {
        CDesignerApp app(boxes, dialogs, CWavePlayer::Instance(), FileOnCommandLine(QApplication::arguments()));
        CMainFrame window(app);
        app.SetPropertyEditors(
            std::make_unique<CQtPropertyEditors>(app, [&window] { return window.Tree().Frames(); }));
        boxes.SetParent(&window);
        dialogs.SetParent(&window);
        app.SetAboutHandler([&window] {
            CAboutDlg about(&window);
            about.exec();
        });
        app.SetWindowTitle(DesignerStrings().Text(strings::designer::kUntitledProject));
        // Maximised, also where no window manager does it.
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            window.setGeometry(screen->availableGeometry());
        window.showMaximized();
        // Only when no project is named: the splash holds the mouse a moment.
        CSplashWnd::StartFor(app, window);
        // A file that cannot be read, or that the user chose not to open,
        // leaves a new project, made as New makes it.
        if (app.HasFileOnCommandLine() &&
            (!window.Files().OpenDocumentFile(app.CommandLineFile()) || app.ProjectPath().empty()))
            QCoreApplication::postEvent(&window, new CDesignerEvent(kCommandEvent, cmd::kNew));
        // Once the first project is in place: a designer that ended without
        // closing left copies of its unsaved changes.
        QMetaObject::invokeMethod(
            &window, [&boxes, &window] { OfferRecovery(boxes, window.Files(), window.Autosave()); },
            Qt::QueuedConnection);
        status = qtApp.exec();
    }
    CFrameEditView::SetPaintObserver({});
    return status;
}

}  // namespace designer
