#include "designer/undo/UndoStack.h"

#include <algorithm>

namespace designer {

CUndoStack::CUndoStack(std::function<void(int delta)> countChanges) : m_countChanges(std::move(countChanges)) {}

CUndoStack::~CUndoStack()
{
    Notify(FrameChange::Closed);
    // Oldest first, as they were recorded; nothing is counted any more.
    for (auto& command : m_commands)
        command.reset();
}

void CUndoStack::Push(std::unique_ptr<CUndoCommand> command)
{
    if (!command)
        return;
    const std::size_t before = StepsFromSaved();
    // The saved step lay among the undone commands: it cannot come back.
    if (m_nSaved != kGone && m_nSaved > m_nDone)
        m_nSaved = kGone;
    // Oldest undone first, as they were recorded.
    for (std::size_t i = m_nDone; i < m_commands.size(); ++i)
        m_commands[i].reset();
    m_commands.resize(m_nDone);
    m_commands.push_back(std::move(command));
    m_nDone = m_commands.size();
    if (m_commands.size() > kMaxSteps) {
        m_commands.front().reset();
        m_commands.erase(m_commands.begin());
        --m_nDone;
        if (m_nSaved == 0)
            m_nSaved = kGone;  // the frame as saved was before the oldest step kept
        else if (m_nSaved != kGone)
            --m_nSaved;
    }
    Report(before);
    Notify(FrameChange::Done);
}

void CUndoStack::Undo()
{
    if (!CanUndo())
        return;
    const std::size_t before = StepsFromSaved();
    --m_nDone;
    m_commands[m_nDone]->Undo();
    Report(before);
    Notify(FrameChange::Undone);
}

void CUndoStack::Redo()
{
    if (!CanRedo())
        return;
    const std::size_t before = StepsFromSaved();
    ++m_nDone;
    m_commands[m_nDone - 1]->Redo();
    Report(before);
    Notify(FrameChange::Redone);
}

void CUndoStack::Clear()
{
    const std::size_t before = StepsFromSaved();
    if (before != 0)
        m_nSaved = kGone;
    for (auto& command : m_commands)
        command.reset();
    m_commands.clear();
    m_nDone = 0;
    if (m_nSaved != kGone)
        m_nSaved = 0;
    Report(before);
    Notify(FrameChange::Cleared);
}

void CUndoStack::AddListener(CFrameChangeListener* listener)
{
    if (listener && std::find(m_listeners.begin(), m_listeners.end(), listener) == m_listeners.end())
        m_listeners.push_back(listener);
}

void CUndoStack::RemoveListener(CFrameChangeListener* listener)
{
    std::erase(m_listeners, listener);
}

void CUndoStack::Notify(FrameChange change)
{
    // A copy: a listener told may stop listening, or another start.
    const std::vector<CFrameChangeListener*> listeners = m_listeners;
    for (CFrameChangeListener* listener : listeners)
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end())
            listener->FrameChanged(change);
}

void CUndoStack::MarkSaved()
{
    // The project's count starts again at 0 with the save: nothing to report.
    m_nSaved = m_nDone;
}

std::size_t CUndoStack::StepsFromSaved() const
{
    if (m_nSaved == kGone)
        return m_nDone + 1;
    return m_nDone > m_nSaved ? m_nDone - m_nSaved : m_nSaved - m_nDone;
}

void CUndoStack::Report(std::size_t stepsBefore)
{
    const std::size_t after = StepsFromSaved();
    if (after != stepsBefore && m_countChanges)
        m_countChanges(int(after) - int(stepsBefore));
}

}  // namespace designer
