#pragma once

#include "model/LinkObject.h"
#include "runtime/LinkCommands.h"
#include "tests/runtime/ScriptedConsoleWindow.h"
#include "tests/runtime/ScriptedDesktop.h"

#include <memory>
#include <string>

// The link commands on a scripted desktop and window, each worker run in
// line as it is started.
struct CScriptedCommands {
    std::shared_ptr<CScriptedDesktop> desktop = std::make_shared<CScriptedDesktop>();
    std::shared_ptr<CScriptedConsoleWindow> window = std::make_shared<CScriptedConsoleWindow>(*desktop);
    runtime::CLinkCommands commands{desktop, window, [](runtime::CLinkCommands::Work work) { work(); }};
};

// A link as the player holds it once read (targets already adjusted).
inline CLinkObject MakeLink(std::int32_t command, std::int32_t action, const std::string& target = {},
                            const std::string& commandLine = {})
{
    CLinkObject link;
    link.m_nCommand = command;
    link.m_nAction = action;
    link.m_strTarget = target;
    link.m_strCommandLine = commandLine;
    return link;
}
