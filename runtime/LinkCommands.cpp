#include "runtime/LinkCommands.h"

#include "platform/desktop/CommandLine.h"
#include "runtime/ConsoleWindow.h"
#include "runtime/Desktop.h"
#include "model/LinkObject.h"
#include "runtime/LinkTarget.h"
#include "runtime/QtConsoleWindow.h"
#include "runtime/StartedProgram.h"
#include "resources/StringTables.h"
#include "runtime/SystemDesktop.h"
#include "runtime/WindowChannel.h"

#include <thread>

namespace runtime {

namespace {

using Job = CLinkCommands::Job;

constexpr std::chrono::milliseconds kPoll{CLinkCommands::kPollMilliseconds};

void Say(CWindowChannel& window, const std::string& message)
{
    window.Post([&message](CConsoleWindow& w) { w.Say(message); });
}

void CloseConsole(CWindowChannel& window)
{
    window.Post([](CConsoleWindow& w) { w.Close(); });
}

// Brings the console back as the started program leaves it; a program that
// could not be started is named to the user.
void RestoreConsole(CWindowChannel& window, const Job& job, bool started)
{
    window.Post([&job, started](CConsoleWindow& w) {
        if (job.action == kActionHide)
            w.Show();
        else if (job.action == kActionDisable)
            w.Enable(true);
        w.BringToFront();
        if (!started)
            w.Say(RuntimeStrings().Format(strings::runtime::kApplicationNotFound, {job.target, job.commandLine}));
    });
}

void WaitWhileRunning(CDesktop& desktop, CStartedProgram& program)
{
    while (program.IsRunning())
        desktop.Wait(kPoll);
}

void OpenDocument(CDesktop& desktop, CWindowChannel& window, const Job& job)
{
    std::unique_ptr<CStartedProgram> opener = desktop.OpenDocument(job.target);
    if (!opener) {
        RestoreConsole(window, job, true);  // no message for a document
        return;
    }
    if (job.action == kActionExit) {
        CloseConsole(window);
        return;
    }
    WaitWhileRunning(desktop, *opener);
    RestoreConsole(window, job, true);
}

// After the program has ended: the second window gets about 7 seconds to
// appear, and is then waited for until it closes.
void WaitForSecondWindow(CDesktop& desktop, const std::string& title)
{
    for (int look = 0; look < CLinkCommands::kSecondWindowLooks; ++look) {
        if (desktop.WindowExists(title)) {
            while (desktop.WindowExists(title))
                desktop.Wait(kPoll);
            return;
        }
        desktop.Wait(kPoll);
    }
}

void LaunchApplication(CDesktop& desktop, CWindowChannel& window, const Job& job)
{
    // The target names one file, whatever characters it holds; only the
    // command line is split into arguments, so a target cannot add any.
    std::vector<std::string> argv = CCommandLine::Split(job.commandLine);
    argv.insert(argv.begin(), CLinkTarget::Program(job.target));
    std::unique_ptr<CStartedProgram> program = desktop.Start(argv, std::string());
    if (!program) {
        RestoreConsole(window, job, false);
        return;
    }
    if (job.action == kActionExit) {
        CloseConsole(window);
        return;
    }
    bool tracking = job.trackSecondWindow, seen = false;
    while (program->IsRunning()) {
        if (job.trackSecondWindow) {
            const bool exists = desktop.WindowExists(job.secondTitle);
            if (!seen && exists)
                seen = true;
            else if (seen && tracking && !exists)
                tracking = false;  // it came and went while the program ran
        }
        desktop.Wait(kPoll);
    }
    if (tracking)
        WaitForSecondWindow(desktop, job.secondTitle);
    RestoreConsole(window, job, true);
}

void RunJob(CDesktop& desktop, CWindowChannel& window, const Job& job)
{
    switch (job.command) {
    case kOpenDocument: OpenDocument(desktop, window, job); break;
    case kLaunchApplication: LaunchApplication(desktop, window, job); break;
    case kWebHyperlink:
        if (!desktop.OpenAddress(job.url))
            Say(window, "Unable to open URL: " + job.url + ".  No Web Browser installed.");
        break;
    case kExploreFolder:
        if (!desktop.ExploreFolder(job.target))
            Say(window, RuntimeStrings().Format(strings::runtime::kFolderNotFound, {job.target}));
        break;
    default: break;
    }
}

Job JobFor(const CLinkObject& link)
{
    return {link.m_nCommand, link.m_nAction, link.m_strTarget, link.m_strCommandLine, link.m_bTrackSecondWindow,
            link.m_strSecondTitle, link.m_strURL};
}

// Workers are detached: the console may close while one still waits; it
// then finds the channel closed and leaves quietly.
void StartThread(CLinkCommands::Work work)
{
    std::thread(std::move(work)).detach();
}

}  // namespace

CLinkCommands::CLinkCommands(CMainFrame& window)
    : CLinkCommands(std::make_shared<CSystemDesktop>(), std::make_shared<CQtConsoleWindow>(window), &StartThread)
{
}

CLinkCommands::CLinkCommands(std::shared_ptr<CDesktop> desktop, std::shared_ptr<CConsoleWindow> window,
                             WorkerStart startWorker)
    : m_pDesktop(std::move(desktop)),
      m_pChannel(std::make_shared<CWindowChannel>(std::move(window))),
      m_startWorker(std::move(startWorker))
{
}

CLinkCommands::~CLinkCommands()
{
    m_pChannel->Close();
}

void CLinkCommands::RunCommand(const CLinkObject& link)
{
    switch (link.m_nCommand) {
    case kQuit: CloseConsole(*m_pChannel); break;
    case kJumpToFrame: {
        const int frame = link.m_nFrame;
        m_pChannel->Post([frame](CConsoleWindow& w) { w.ShowFrame(frame); });
        break;
    }
    case kOpenDocument:
    case kLaunchApplication:
        ApplyStartingAction(link.m_nAction);
        StartWorker(JobFor(link));
        break;
    case kWebHyperlink:
    case kExploreFolder: StartWorker(JobFor(link)); break;
    default: break;
    }
}

void CLinkCommands::ApplyStartingAction(std::int32_t action)
{
    m_pChannel->Post([action](CConsoleWindow& w) {
        if (action == kActionHide)
            w.Hide();
        else if (action == kActionDisable)
            w.Enable(false);
    });
}

void CLinkCommands::StartWorker(const Job& job)
{
    m_startWorker([desktop = m_pDesktop, channel = m_pChannel, job] { RunJob(*desktop, *channel, job); });
}

}  // namespace runtime
