#pragma once

#include <optional>

namespace designer {

// Whether a command can run now, and whether its menu item and button
// show a check mark.
struct CommandState {
    bool enabled = true;
    bool checked = false;
};

// A window or object that handles commands by number: it tells whether it
// handles a command (and its state then), and runs it.
class CCommandTarget {
public:
    virtual ~CCommandTarget() = default;
    // The state of a command this target handles; nothing when it does
    // not handle it, so that the next target in the chain is asked.
    virtual std::optional<CommandState> QueryCommand(int id) = 0;
    // Runs a command this target handles and has enabled.
    virtual void RunCommand(int id) = 0;
};

}  // namespace designer
