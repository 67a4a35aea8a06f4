#pragma once

#include "platform/core/Geometry.h"
#include "designer/undo/UndoCommand.h"

#include <cstddef>
#include <memory>
#include <vector>

class CConsoleFrame;
class CResourceResolver;
class CScreenObject;

namespace designer {

class CObjectFitter;

// Copies of objects put into a frame: a paste of the clipboard or a
// duplicate of the selection.
class CCopyCommands {
public:
    // How far Duplicate and each further paste into the same frame move
    // the copies right and down, so that they do not hide what they copy.
    static constexpr int kStep = 10;

    // One step that adds a copy of each object (first to last, each on top)
    // moved by offset, selected; not done yet. Null for no object.
    [[nodiscard]] static std::unique_ptr<CUndoCommand> PasteCopies(CConsoleFrame& frame, CObjectFitter& fitter,
                                                                   CResourceResolver& resolver,
                                                                   const std::vector<const CScreenObject*>& objects,
                                                                   POINT offset);
};

// Where the next paste of the clipboard goes: the first paste into a frame
// at the copied places, each further one into the same frame kStep pixels
// further right and down. A new copy, or a paste into another frame,
// starts again.
class CPasteOffset {
public:
    // The offset for a paste into frame now, counting the paste.
    POINT Next(const CConsoleFrame& frame);
    // The clipboard was filled again.
    void Reset() { m_pFrame = nullptr; }

private:
    const CConsoleFrame* m_pFrame = nullptr;
    std::size_t m_nPastes = 0;
};

}  // namespace designer
