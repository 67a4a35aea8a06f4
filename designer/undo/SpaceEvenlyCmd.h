#pragma once

#include "platform/core/Geometry.h"
#include "designer/undo/LayoutAxis.h"
#include "designer/undo/UndoCommand.h"

#include <cstdint>
#include <vector>

class CScreenObject;

namespace designer {

// Puts equal gaps between the selected objects along one axis. The object
// with the smallest far edge stays put; the others, taken by their near
// edge, follow it at the gap, each with its own size, up to the one with
// the largest near edge. The other axis is not touched.
class CSpaceEvenlyCmd : public CUndoCommand {
public:
    // Nothing to do (Execute fails) when the objects are already evenly
    // spaced, overlap too much, or there are fewer than two.
    bool Execute() override;
    // Gives every placed object its near edge back, keeping its size.
    bool Undo() override;

protected:
    // selection: top to bottom; on a tie the object higher in the frame
    // is taken as the first or the last.
    CSpaceEvenlyCmd(LayoutAxis axis, const std::vector<CScreenObject*>& selection);

private:
    std::int32_t Near(const CScreenObject& object) const;
    std::int32_t Far(const CScreenObject& object) const;
    // Moves the object along the axis so that its near edge is at nearEdge.
    void PlaceAt(CScreenObject& object, std::int32_t nearEdge) const;

    LayoutAxis m_axis;
    std::vector<CScreenObject*> m_objects;  // the selection but the first, by near edge
    std::vector<std::int32_t> m_saved;      // each one's near edge when the command was made
    CScreenObject* m_pFirst = nullptr;
    CScreenObject* m_pLast = nullptr;
    std::int32_t m_nStart = 0;
    std::int32_t m_nEnd = 0;
    std::int32_t m_nTotal = 0;  // the sizes of the objects between first and last
    std::int32_t m_nSpan = 0;
    std::int32_t m_nGap = 0;
};

}  // namespace designer
