#pragma once

#include "platform/core/Geometry.h"
#include "designer/undo/UndoCommand.h"

class CLinkObject;

namespace designer {

// A link resize by one of its handles, recorded once it is over.
class CResizeLinkCmd : public CUndoCommand {
public:
    // The link has its new rectangle already.
    CResizeLinkCmd(CLinkObject& link, const RECT& before);

    bool Execute() override;
    bool Undo() override;

private:
    CLinkObject& m_link;
    RECT m_rectBefore;
    RECT m_rectAfter;
};

}  // namespace designer
