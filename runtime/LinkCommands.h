#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CLinkObject;

namespace runtime {

class CConsoleWindow;
class CDesktop;
class CMainFrame;
class CWindowChannel;

// Runs the command of a clicked link. Opening a document or launching an
// application happens on a worker, which waits for the started program and
// then brings the console back; the link's console action says what becomes
// of the console meanwhile. Web addresses and folders are opened on workers
// too, as the desktop may take its time.
class CLinkCommands {
public:
    using Work = std::function<void()>;
    // Runs a worker's work; the player's runs each on a thread of its own.
    using WorkerStart = std::function<void(Work)>;

    // The player's: the real desktop and window, a detached thread for each
    // worker.
    explicit CLinkCommands(CMainFrame& window);
    CLinkCommands(std::shared_ptr<CDesktop> desktop, std::shared_ptr<CConsoleWindow> window, WorkerStart startWorker);
    ~CLinkCommands();
    CLinkCommands(const CLinkCommands&) = delete;
    CLinkCommands& operator=(const CLinkCommands&) = delete;

    void RunCommand(const CLinkObject& link);

    // What a worker needs of a link: copied, so that it never reads the
    // console's objects from its thread.
    struct Job {
        std::int32_t command = 0;
        std::int32_t action = 0;
        std::string target;
        std::string commandLine;
        bool trackSecondWindow = false;
        std::string secondTitle;
        std::string url;
    };

    // How often the workers look at the started program and the tracked
    // window, and how many looks the second window gets to appear after the
    // program has ended (28 x 250 ms: about 7 seconds).
    static constexpr int kPollMilliseconds = 250;
    static constexpr int kSecondWindowLooks = 28;

private:
    void StartWorker(const Job& job);
    void ApplyStartingAction(std::int32_t action);

    std::shared_ptr<CDesktop> m_pDesktop;
    std::shared_ptr<CWindowChannel> m_pChannel;
    WorkerStart m_startWorker;
};

}  // namespace runtime
