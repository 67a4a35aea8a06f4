/*
 * Defines the virtual destructor that lets derived commands be deleted through base pointers.
 */
#include "designer/undo/UndoCommand.h"

namespace designer {

CUndoCommand::~CUndoCommand() = default;

}  // namespace designer
