/*
 * Spaces objects evenly along one axis, with all the measuring done in the constructor. It picks
 * the two outer objects, sorts the rest, saves their near edges and computes one gap. Execute then
 * lays the objects out from the start edge, and Undo puts the saved edges back. A gap left at 0 is
 * the sign that there is nothing to do, so the early returns below need no other flag.
 */
#include "designer/undo/SpaceEvenlyCmd.h"

#include "model/ScreenObject.h"

#include <utility>

namespace designer {

CSpaceEvenlyCmd::CSpaceEvenlyCmd(LayoutAxis axis, const std::vector<CScreenObject*>& selection) : m_axis(axis)
{
    for (CScreenObject* o : selection) {
        // The first object is the one that ends soonest, not the one that starts soonest: of 0 to
        // 100 and 20 to 30, the second is taken.
        if (!m_pFirst || Far(*o) < Far(*m_pFirst))
            m_pFirst = o;
        if (!m_pLast || Near(*o) > Near(*m_pLast))
            m_pLast = o;
    }
    if (!m_pFirst)
        return;
    m_nStart = Far(*m_pFirst);
    m_nEnd = Near(*m_pLast);
    m_nSpan = m_nEnd - m_nStart;
    if (m_nSpan <= 0)
        return;

    for (CScreenObject* o : selection)
        if (o != m_pFirst)
            m_objects.push_back(o);
    // A selection sort on strictly smaller near edges: among equal edges
    // the order it leaves decides, as it always has.
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        std::size_t best = i;
        for (std::size_t j = i + 1; j < m_objects.size(); ++j)
            if (Near(*m_objects[j]) < Near(*m_objects[best]))
                best = j;
        std::swap(m_objects[i], m_objects[best]);
    }

    bool even = true;
    std::int32_t previousFar = m_nStart;
    for (std::size_t i = 0; i < m_objects.size(); ++i) {
        const CScreenObject& o = *m_objects[i];
        // Must stay in step with m_objects, since Undo pairs the two by index; the sort therefore
        // has to be finished before this loop.
        m_saved.push_back(Near(o));
        m_nTotal += Far(o) - Near(o);
        const std::int32_t gap = Near(o) - previousFar;
        // Every later gap is compared with the first one. Two objects have a single gap and so
        // count as even.
        if (i > 0 && gap != Near(*m_objects[0]) - m_nStart)
            even = false;
        previousFar = Far(o);
    }
    if (even)
        return;
    m_nTotal -= Far(*m_pLast) - Near(*m_pLast);
    // With objects at 0 to 10, 20 to 30 and 60 to 80, the span is 60 - 10 = 50, the middle size 10
    // and the gap 40 / 2 = 20, which puts the second at 30 and the third at 60. The division drops
    // any remainder, so the row can end slightly short of m_nEnd.
    m_nGap = (m_nSpan - m_nTotal) / std::int32_t(m_objects.size());
}

bool CSpaceEvenlyCmd::Execute()
{
    if (m_pFirst == m_pLast || m_nSpan <= 0 || m_nGap <= 0)
        return false;
    // Positions are built from the fixed start edge and not from where the objects stand, so a
    // redo after Undo gives the same layout.
    std::int32_t x = m_nStart;
    for (CScreenObject* o : m_objects) {
        PlaceAt(*o, x + m_nGap);
        x = Far(*o);
    }
    return true;
}

bool CSpaceEvenlyCmd::Undo()
{
    for (std::size_t i = 0; i < m_objects.size(); ++i)
        PlaceAt(*m_objects[i], m_saved[i]);
    return true;
}

std::int32_t CSpaceEvenlyCmd::Near(const CScreenObject& object) const
{
    return m_axis == LayoutAxis::Horizontal ? object.GetRect()->left : object.GetRect()->top;
}

std::int32_t CSpaceEvenlyCmd::Far(const CScreenObject& object) const
{
    return m_axis == LayoutAxis::Horizontal ? object.GetRect()->right : object.GetRect()->bottom;
}

void CSpaceEvenlyCmd::PlaceAt(CScreenObject& object, std::int32_t nearEdge) const
{
    // Offset rather than a new rectangle: an image's hilite moves with it.
    const std::int32_t by = nearEdge - Near(object);
    if (m_axis == LayoutAxis::Horizontal)
        object.Offset(by, 0);
    else
        object.Offset(0, by);
}

}  // namespace designer
