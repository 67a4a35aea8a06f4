/*
 * Stores each request with the scripted clock's time at that moment, so tests can check the order
 * of requests separately from when the console came back.
 */
#include "tests/runtime/ScriptedConsoleWindow.h"

#include "tests/runtime/ScriptedDesktop.h"

std::vector<std::string> CScriptedConsoleWindow::What() const
{
    std::vector<std::string> names;
    for (const Request& r : m_requests)
        names.push_back(r.what);
    return names;
}

long long CScriptedConsoleWindow::BackAt() const
{
    // Searched from the end, so the latest "front" wins.
    for (auto r = m_requests.rbegin(); r != m_requests.rend(); ++r)
        if (r->what == "front")
            return r->at;
    return -1;
}

void CScriptedConsoleWindow::Record(const std::string& what)
{
    m_requests.push_back({what, m_clock.Now().count()});
}
