#include "designer/shell/CommandDispatcher.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QThread>

namespace designer {

CCommandDispatcher::CCommandDispatcher(QObject* parent) : QObject(parent)
{
    // Toolbar buttons follow the states when the loop has nothing else to
    // do, as the states may change with any event.
    if (auto* events = QAbstractEventDispatcher::instance(QThread::currentThread()))
        connect(events, &QAbstractEventDispatcher::aboutToBlock, this, [this] { RefreshActions(); });
}

bool CCommandDispatcher::Dispatch(int id)
{
    if (m_observer)
        m_observer(id);
    if (m_beforeCommand)
        m_beforeCommand();
    for (CCommandTarget* target : m_chain) {
        const std::optional<CommandState> state = target->QueryCommand(id);
        if (!state)
            continue;
        if (!state->enabled)
            return false;  // a disabled command never runs, whatever sent it
        target->RunCommand(id);
        return true;
    }
    return false;
}

CommandState CCommandDispatcher::State(int id) const
{
    for (CCommandTarget* target : m_chain)
        if (const std::optional<CommandState> state = target->QueryCommand(id))
            return *state;
    return {false, false};
}

QAction* CCommandDispatcher::Action(int id)
{
    if (QAction* existing = FindAction(id))
        return existing;
    auto* action = new QAction(this);
    action->setData(id);
    // Keys are the accelerator filter's: an action binds none, so that a
    // key never runs a command twice or fights a menu's mnemonic.
    action->setShortcutContext(Qt::WidgetShortcut);
    connect(action, &QAction::triggered, this, [this, id] { Dispatch(id); });
    m_actions.emplace(id, action);
    return action;
}

QAction* CCommandDispatcher::FindAction(int id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CCommandDispatcher::RefreshActions()
{
    for (const auto& [id, action] : m_actions) {
        const CommandState state = State(id);
        if (action->isEnabled() != state.enabled)
            action->setEnabled(state.enabled);
        if (action->isCheckable() && action->isChecked() != state.checked)
            action->setChecked(state.checked);
    }
}

}  // namespace designer
