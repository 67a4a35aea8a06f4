#pragma once

#include "designer/undo/UndoCommand.h"

#include <cstddef>

class CConsoleFrame;
class CScreenObject;

namespace designer {

// Bring To Front or Send To Back: an object over or under all others.
class CStackOrderCmd : public CUndoCommand {
public:
    enum class To { Front, Back };

    CStackOrderCmd(CConsoleFrame& frame, const CScreenObject& object, To to);

    // False when the object is already there (or not in the frame): the
    // order does not change and nothing is recorded.
    bool Execute() override;
    // Puts the object back where it stood among the others.
    bool Undo() override;

private:
    CConsoleFrame& m_frame;
    const CScreenObject& m_object;
    To m_to;
    std::size_t m_nBefore = 0;
};

}  // namespace designer
