#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CLinkObject;

namespace runtime {

class CMainFrame;
class CWindowChannel;

// Runs the command of a clicked link. Opening a document or launching an
// application happens on a worker thread, which waits for the started
// program and then brings the console back; the window's console action
// says what becomes of it meanwhile.
class CLinkCommands {
public:
    explicit CLinkCommands(CMainFrame& window);
    ~CLinkCommands();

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

    CMainFrame& m_window;
    std::shared_ptr<CWindowChannel> m_pChannel;
};

}  // namespace runtime
