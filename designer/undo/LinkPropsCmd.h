#pragma once

#include "model/ObjectProps.h"
#include "designer/undo/UndoCommand.h"

class CLinkObject;

namespace designer {

// New properties of a link from its property sheet.
class CLinkPropsCmd : public CUndoCommand {
public:
    // The properties before are the link's present ones.
    CLinkPropsCmd(CLinkObject& link, const ObjectProps& after);

    bool Execute() override;
    bool Undo() override;

private:
    CLinkObject& m_link;
    ObjectProps m_before;
    ObjectProps m_after;
};

}  // namespace designer
