#pragma once

#include "designer/shell/CommandTarget.h"

#include <QObject>

#include <functional>
#include <map>
#include <vector>

class QAction;

namespace designer {

// Where every command of the designer goes, whatever started it (a menu,
// a toolbar button, a key): each command is offered to the targets of the
// chain in turn (the workspace, the main window, the application) and runs
// on the first that handles it, only while that target has it enabled.
// The actions of menus and toolbars are made here, one per command number,
// and their enabled and check states are brought up to date when the
// event loop goes idle and before a menu shows.
class CCommandDispatcher : public QObject {
public:
    explicit CCommandDispatcher(QObject* parent = nullptr);

    void SetChain(std::vector<CCommandTarget*> chain) { m_chain = std::move(chain); }
    // Runs before every command, before its state is asked: ends an
    // in-place text edit so that no command misses typed words.
    void SetBeforeCommand(std::function<void()> hook) { m_beforeCommand = std::move(hook); }
    // Told of every command that reaches the dispatcher (tests).
    void SetObserver(std::function<void(int id)> observer) { m_observer = std::move(observer); }

    // Runs the command; false when no target handles it or it is disabled.
    bool Dispatch(int id);
    // The command's state as its handling target tells it; disabled when
    // no target handles it.
    CommandState State(int id) const;

    // The action for a command (made on first use) with the menu text
    // (text after a tab shows as the key, and binds nothing), the tool tip
    // and the status-bar prompt.
    QAction* Action(int id);
    QAction* FindAction(int id) const;
    // Enabled and check states of every action, computed afresh.
    void RefreshActions();

private:
    std::vector<CCommandTarget*> m_chain;
    std::function<void()> m_beforeCommand;
    std::function<void(int)> m_observer;
    std::map<int, QAction*> m_actions;
};

}  // namespace designer
