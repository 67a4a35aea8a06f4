/*
 * Plays a desktop from a script: requests are appended to lists and answered from preset values,
 * with no real program, window or sleep behind them. Start and OpenDocument both answer through
 * Run, whose program ends by the desktop's own clock, and WindowExists holds its spans against
 * that same clock. Only Wait moves the clock, so a polling loop sees a change only after it has
 * waited.
 */
#include "tests/runtime/ScriptedDesktop.h"

#include "runtime/StartedProgram.h"

#include <stdexcept>

namespace {

// Runs until its end on the desktop's clock.
class CScriptedProgram : public runtime::CStartedProgram {
public:
    // The clock is held by reference, so the desktop must outlive the programs it hands out.
    CScriptedProgram(const CScriptedDesktop& clock, CScriptedDesktop::Duration end) : m_clock(clock), m_end(end) {}
    bool IsRunning() override { return m_clock.Now() < m_end; }

private:
    const CScriptedDesktop& m_clock;
    CScriptedDesktop::Duration m_end;
};

}  // namespace

void CScriptedDesktop::WindowShows(const std::string& title, Duration from, Duration until)
{
    m_windows.push_back({title, from, until});
}

std::unique_ptr<runtime::CStartedProgram> CScriptedDesktop::Run()
{
    if (!m_runs)
        return nullptr;
    // The end is fixed here: started at 500 ms with a run of 1000 ms, the program runs until 1500
    // ms, whatever ProgramsRun sets later.
    return std::make_unique<CScriptedProgram>(*this, m_now + *m_runs);
}

std::unique_ptr<runtime::CStartedProgram> CScriptedDesktop::Start(const std::vector<std::string>& argv,
                                                                  const std::string& workingFolder)
{
    // Recorded before Run, so an attempt that cannot start is listed too.
    m_started.push_back({argv, workingFolder});
    return Run();
}

std::unique_ptr<runtime::CStartedProgram> CScriptedDesktop::OpenDocument(const std::string& target)
{
    m_documents.push_back(target);
    return Run();
}

bool CScriptedDesktop::OpenAddress(const std::string& url)
{
    m_addresses.push_back(url);
    return m_bOpens;
}

bool CScriptedDesktop::ExploreFolder(const std::string& folder)
{
    m_folders.push_back(folder);
    return m_bOpens;
}

bool CScriptedDesktop::WindowExists(const std::string& title)
{
    ++m_nWindowLookups;
    // A title may have several spans; one that holds the present time is enough.
    for (const Window& w : m_windows)
        if (w.title == title && w.from <= m_now && m_now < w.until)
            return true;
    return false;
}

void CScriptedDesktop::Wait(Duration duration)
{
    m_now += duration;
    if (m_now > std::chrono::hours(1))
        throw std::runtime_error("the link commands waited for more than an hour");
}
