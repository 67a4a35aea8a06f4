#include "runtime/LinkCommands.h"

#include "CommandLine.h"
#include "runtime/ConsoleApp.h"
#include "DesktopOpener.h"
#include "LinkObject.h"
#include "runtime/MainFrame.h"
#include "MessageBox.h"
#include "Process.h"
#include "ProcessLauncher.h"
#include "StringTables.h"
#include "runtime/WindowChannel.h"
#include "WindowFinder.h"

#include <QCoreApplication>
#include <QWidget>

#include <chrono>
#include <thread>

namespace runtime {

namespace {

using Job = CLinkCommands::Job;
using Channel = std::shared_ptr<CWindowChannel>;

void Sleep()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(CLinkCommands::kPollMilliseconds));
}

void Say(const Channel& channel, const std::string& message)
{
    channel->Post([message](QWidget&) { ShowMessage(message, CConsoleApp::kCaption); });
}

void CloseConsole(const Channel& channel)
{
    channel->Post([](QWidget& window) { window.close(); });
}

// Brings the console back as the started program leaves it.
void RestoreConsole(const Channel& channel, const Job& job, bool started)
{
    const std::int32_t action = job.action;
    channel->Post([action](QWidget& window) {
        if (action == kActionHide) {
            window.showMinimized();
            window.showNormal();
        } else if (action == kActionDisable) {
            window.setEnabled(true);
        }
        window.raise();
        window.activateWindow();
    });
    if (!started)
        Say(channel, RuntimeStrings().Format(61335, {job.target, job.commandLine}));
}

void WaitFor(CProcess& process)
{
    while (process.IsRunning())
        Sleep();
}

void OpenDocument(const Channel& channel, const Job& job)
{
    std::optional<CProcess> opener = CDesktopOpener().Open(job.target);
    if (!opener) {
        RestoreConsole(channel, job, true);  // no message for a document
        return;
    }
    if (job.action == kActionExit) {
        CloseConsole(channel);
        return;
    }
    WaitFor(*opener);
    RestoreConsole(channel, job, true);
}

// After the program has ended: the second window gets about 7 seconds to
// appear, and is then waited for until it closes.
void WaitForSecondWindow(const std::string& title)
{
    for (int look = 0; look < CLinkCommands::kSecondWindowLooks; ++look) {
        if (CWindowFinder::TopLevelWindowExists(title)) {
            while (CWindowFinder::TopLevelWindowExists(title))
                Sleep();
            return;
        }
        Sleep();
    }
}

void LaunchApplication(const Channel& channel, const Job& job)
{
    const std::string line = job.commandLine.empty() ? job.target : job.target + " " + job.commandLine;
    std::optional<CProcess> process = CProcessLauncher::Start(CCommandLine::Split(line));
    if (!process) {
        RestoreConsole(channel, job, false);
        return;
    }
    if (job.action == kActionExit) {
        CloseConsole(channel);
        return;
    }
    bool tracking = job.trackSecondWindow, seen = false;
    while (process->IsRunning()) {
        if (job.trackSecondWindow) {
            const bool exists = CWindowFinder::TopLevelWindowExists(job.secondTitle);
            if (!seen && exists)
                seen = true;
            else if (seen && tracking && !exists)
                tracking = false;  // it came and went while the program ran
        }
        Sleep();
    }
    if (tracking)
        WaitForSecondWindow(job.secondTitle);
    RestoreConsole(channel, job, true);
}

Job JobFor(const CLinkObject& link)
{
    return {link.m_nCommand, link.m_nAction, link.m_strTarget, link.m_strCommandLine, link.m_bTrackSecondWindow,
            link.m_strSecondTitle, link.m_strURL};
}

}  // namespace

CLinkCommands::CLinkCommands(CMainFrame& window)
    : m_window(window), m_pChannel(std::make_shared<CWindowChannel>(&window))
{
}

CLinkCommands::~CLinkCommands()
{
    m_pChannel->Close();
}

void CLinkCommands::RunCommand(const CLinkObject& link)
{
    switch (link.m_nCommand) {
    case kQuit: CloseConsole(m_pChannel); break;
    case kJumpToFrame: QCoreApplication::postEvent(&m_window, CMainFrame::ShowFrameRequest(link.m_nFrame)); break;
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
    if (action == kActionHide)
        m_window.hide();
    else if (action == kActionDisable)
        m_window.setEnabled(false);
}

// Workers are detached: the console may close while one still waits; it
// then finds the channel closed and leaves quietly.
void CLinkCommands::StartWorker(const Job& job)
{
    Channel channel = m_pChannel;
    std::thread([channel, job] {
        switch (job.command) {
        case kOpenDocument: OpenDocument(channel, job); break;
        case kLaunchApplication: LaunchApplication(channel, job); break;
        case kWebHyperlink:
            if (!CDesktopOpener().OpenAndWait(job.url))
                Say(channel, "Unable to open URL: " + job.url + ".  No Web Browser installed.");
            break;
        case kExploreFolder:
            if (!CDesktopOpener().ExploreFolder(job.target))
                Say(channel, RuntimeStrings().Format(61336, {job.target}));
            break;
        default: break;
        }
    }).detach();
}

}  // namespace runtime
