#include "designer/undo/UndoStack.h"

namespace designer {

CUndoStack::CUndoStack(std::function<void(bool up)> countChange) : m_countChange(std::move(countChange)) {}

CUndoStack::~CUndoStack()
{
    Clear();
}

void CUndoStack::Push(std::unique_ptr<CUndoCommand> command)
{
    if (!command)
        return;
    // Oldest undone first, as they were recorded.
    for (std::size_t i = m_nDone; i < m_commands.size(); ++i)
        m_commands[i].reset();
    m_commands.resize(m_nDone);
    m_commands.push_back(std::move(command));
    m_nDone = m_commands.size();
    if (m_countChange)
        m_countChange(true);
}

void CUndoStack::Undo()
{
    if (!CanUndo())
        return;
    --m_nDone;
    m_commands[m_nDone]->Undo();
    if (m_countChange)
        m_countChange(false);
}

void CUndoStack::Redo()
{
    if (!CanRedo())
        return;
    ++m_nDone;
    m_commands[m_nDone - 1]->Redo();
    if (m_countChange)
        m_countChange(true);
}

void CUndoStack::Clear()
{
    for (auto& command : m_commands)
        command.reset();
    m_commands.clear();
    m_nDone = 0;
}

}  // namespace designer
