/*
 * Runs a list of owned commands as one step, ignoring what each returns, so a part that fails does
 * not stop those after it.
 */
#include "designer/undo/MultiCmd.h"

namespace designer {

void CMultiCmd::Add(std::unique_ptr<CUndoCommand> command)
{
    if (command)
        m_commands.push_back(std::move(command));
}

bool CMultiCmd::Execute()
{
    for (auto& command : m_commands)
        command->Execute();
    return true;
}

bool CMultiCmd::Undo()
{
    for (auto& command : m_commands)
        command->Undo();
    return true;
}

}  // namespace designer
