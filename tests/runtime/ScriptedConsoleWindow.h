#pragma once

#include "runtime/ConsoleWindow.h"

#include <string>
#include <vector>

class CScriptedDesktop;

// Records what the link commands do to the console's window, and when on
// the scripted desktop's clock.
class CScriptedConsoleWindow : public runtime::CConsoleWindow {
public:
    struct Request {
        std::string what;  // "hide", "show", "enable", "disable", "front", "close", "frame N", "say: TEXT"
        long long at;      // milliseconds
    };

    explicit CScriptedConsoleWindow(const CScriptedDesktop& clock) : m_clock(clock) {}

    const std::vector<Request>& Requests() const { return m_requests; }
    // The requests' names, in order.
    std::vector<std::string> What() const;
    // When the console was last brought to the front; -1: never.
    long long BackAt() const;

    void Hide() override { Record("hide"); }
    void Show() override { Record("show"); }
    void Enable(bool enabled) override { Record(enabled ? "enable" : "disable"); }
    void BringToFront() override { Record("front"); }
    void Close() override { Record("close"); }
    void ShowFrame(int number) override { Record("frame " + std::to_string(number)); }
    void Say(const std::string& message) override { Record("say: " + message); }

private:
    void Record(const std::string& what);

    const CScriptedDesktop& m_clock;
    std::vector<Request> m_requests;
};
