#pragma once

#include "designer/undo/UndoCommand.h"

#include <map>
#include <string>
#include <vector>

class CConsoleFrame;
class CScreenObject;

namespace designer {

// Points a frame at other files for the bitmaps and sounds it names (the
// copies Collect Resources made): its background and sound, its images'
// bitmaps and its links' sounds. One step for the whole frame.
class CRepointResourcesCmd : public CUndoCommand {
public:
    // moved: each file named, to the file named instead.
    CRepointResourcesCmd(CConsoleFrame& frame, std::map<std::string, std::string> moved);

    // False when the frame names none of the files moved.
    bool Execute() override;
    bool Undo() override;
    bool Redo() override;

private:
    enum class Field { Background, Sound, Image, Hilite, OverSound, ClickSound };
    struct Change {
        CScreenObject* object;  // null for the frame's own fields
        Field field;
        std::string before, after;
    };
    void Set(const Change& change, const std::string& name) const;

    CConsoleFrame& m_frame;
    std::map<std::string, std::string> m_moved;
    std::vector<Change> m_changes;
};

}  // namespace designer
