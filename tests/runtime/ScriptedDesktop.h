#pragma once

#include "runtime/Desktop.h"

#include <chrono>
#include <optional>
#include <string>
#include <vector>

// A desktop on a clock of its own, for the link commands' workers run in
// line: Wait moves the clock on at once, programs run and windows show for
// scripted spans of that clock, and every request is recorded. A command
// that would wait for ever fails its test instead (the clock stops at an
// hour).
class CScriptedDesktop : public runtime::CDesktop {
public:
    using Duration = std::chrono::milliseconds;

    struct Started {
        std::vector<std::string> argv;
        std::string workingFolder;
        bool operator==(const Started&) const = default;
    };

    // How long what is started or opened next runs; none: it cannot be
    // started (the opener: it cannot start).
    void ProgramsRun(std::optional<Duration> duration) { m_runs = duration; }
    // Whether addresses and folders open.
    void OpensAddressesAndFolders(bool opens) { m_bOpens = opens; }
    // A window with title exists from from (inclusive) to until (exclusive).
    void WindowShows(const std::string& title, Duration from, Duration until);

    Duration Now() const { return m_now; }
    const std::vector<Started>& StartedPrograms() const { return m_started; }
    const std::vector<std::string>& OpenedDocuments() const { return m_documents; }
    const std::vector<std::string>& OpenedAddresses() const { return m_addresses; }
    const std::vector<std::string>& ExploredFolders() const { return m_folders; }
    // How often a window was looked for by its title.
    int WindowLookups() const { return m_nWindowLookups; }

    std::unique_ptr<runtime::CStartedProgram> Start(const std::vector<std::string>& argv,
                                                    const std::string& workingFolder) override;
    std::unique_ptr<runtime::CStartedProgram> OpenDocument(const std::string& target) override;
    bool OpenAddress(const std::string& url) override;
    bool ExploreFolder(const std::string& folder) override;
    bool WindowExists(const std::string& title) override;
    void Wait(Duration duration) override;

private:
    struct Window {
        std::string title;
        Duration from, until;
    };

    std::unique_ptr<runtime::CStartedProgram> Run();

    Duration m_now{0};
    std::optional<Duration> m_runs = Duration(1000);
    bool m_bOpens = true;
    int m_nWindowLookups = 0;
    std::vector<Window> m_windows;
    std::vector<Started> m_started;
    std::vector<std::string> m_documents, m_addresses, m_folders;
};
