#include "runtime/PlayerStartup.h"

#include "runtime/BundledFonts.h"
#include "runtime/ConsoleApp.h"
#include "runtime/ConsoleView.h"
#include "platform/desktop/DriveRoot.h"
#include "runtime/LinkCommands.h"
#include "runtime/MainFrame.h"
#include "runtime/PlayerIcon.h"
#include "platform/gui/QtMessageBox.h"
#include "platform/gui/QtPlatform.h"
#include "platform/gui/StandardOptions.h"
#include "resources/StringTables.h"
#include "runtime/TerminationSignals.h"
#include "platform/audio/WavePlayer.h"

#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include <unistd.h>

namespace runtime {

namespace {

std::string CommandLine(int argc, char** argv)
{
    std::string line;
    for (int i = 1; i < argc; ++i)
        line += (i > 1 ? " " : "") + std::string(argv[i]);
    return line;
}

// The running console. Qt ends the process with exit() when it loses its
// X server; the hook below still stops the sound then.
std::unique_ptr<CConsoleApp> g_pApp;

void EndConsoleAtExit()
{
    g_pApp.reset();
}

void InstallExitHook()
{
    static const bool installed = [] {
        // Made first, so that it outlives the hook (what exit() runs goes in
        // reverse order): the sound table stops it when it goes.
        (void)CWavePlayer::Instance();
        return std::atexit(&EndConsoleAtExit) == 0;
    }();
    (void)installed;
}

int Play(CConsoleApp& app, const CTerminationSignals& ending, const StartOptions& options)
{
    CMainFrame window(app);
    CLinkCommands commands(window);
    window.View()->SetLinkHandler([&commands](CLinkObject& link) { commands.RunCommand(link); });
    window.View()->SetPaintObserver([&app, &options, painted = false](CConsoleView& view) mutable {
        if (!painted) {
            painted = true;
            // Once this paint is on screen: opening the audio device takes
            // a while, and must not hold back the first frame.
            QMetaObject::invokeMethod(qApp, [&app] { app.ReleaseSounds(); }, Qt::QueuedConnection);
        }
        if (options.paintObserver)
            options.paintObserver(view);
    });
    window.SetClosedHandler([] { QCoreApplication::quit(); });
    CConsoleFrame* first = app.GetFirstFrame();
    window.CentreFor(*first);
    app.HoldSounds();
    window.show();
    window.SetFrame(first);
    if (app.Settings().m_bStartupSound)
        app.PlaySound(app.Settings().m_strStartupSound);
    if (ending.Received())  // during start-up, before the loop could end
        return 128 + ending.Received();
    return QApplication::exec();
}

}  // namespace

int RunPlayer(int argc, char** argv, const StartOptions& options)
{
    const ProgramUsage usage{
        QStringLiteral("Ombrix"),
        QStringLiteral("Ombrix: plays the console in the current folder (Ombrix.dat and Ombrix.omr)."),
        {{QStringLiteral("frame"), QStringLiteral("The number of the frame to show first (/UPDATE shows the first)."),
          QStringLiteral("[FRAME]")}}};
    if (const std::optional<int> answered = CStandardOptions::AnswerCommandLine(argc, argv, usage))
        return *answered;
    CQtPlatform::ChooseWindowSystem(argc, argv);
    CQtPlatform::StartLoadingFonts();  // the first frame's texts need them
    CQtPlatform::EndWithoutWindowSystem([](const char* display) {
        return display ? RuntimeStrings().Format(strings::runtime::kCannotOpenNamedDisplay, {display})
                       : RuntimeStrings().Text(strings::runtime::kDisplayNotSet);
    });
    QApplication qtApp(argc, argv);
    CQtPlatform::Install();
    CBundledFonts::Register(CDriveRoot::ProgramFolder());  // before any text is drawn
    // The console window alone ends the player: a message box closed while
    // the console is hidden is the last window on screen, and must not.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setWindowIcon(PlayerIcon());
    CTerminationSignals ending([](int signal) { QCoreApplication::exit(128 + signal); });
    // Outlives the console, which the exit hook may still end.
    static CQtMessageBox boxes;
    InstallExitHook();

    g_pApp = std::make_unique<CConsoleApp>(boxes, CWavePlayer::Instance());
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool loaded = g_pApp->Load(CommandLine(argc, argv), CDriveRoot::ForProgram(CDriveRoot::ProgramPath()));
    QGuiApplication::restoreOverrideCursor();
    int status = 1;
    if (ending.Received())
        status = 128 + ending.Received();
    else if (loaded)
        status = Play(*g_pApp, ending, options);
    g_pApp->EndPlaying();  // stops the sound, closes the archive
    if (options.endProcess) {
        // Workers may still wait for a program the console started; they
        // hold nothing that needs cleaning.
        std::fflush(nullptr);
        ::_exit(status);
    }
    g_pApp.reset();
    return status;
}

}  // namespace runtime
