#pragma once

#include "platform/core/Geometry.h"
#include "model/ObjectCodes.h"
#include "model/ObjectPool.h"

#include <cstddef>
#include <memory>
#include <utility>

class CDib;
class CDrawingContext;
class CRecordReader;
class CRecordWriter;
struct ObjectProps;

// How a paint wants objects drawn.
struct DrawOptions {
    // Texts in their hilite colour, images with their hilite bitmap: in the
    // runtime for the objects under the pointer, in the designer for all
    // while "Show Highlighted" is on.
    bool highlightAppearance = false;
    // Links with a hatched interior (the designer's "Shade Links").
    bool shadeLinks = false;
    // The part of the drawing that is seen, for example the part of a window
    // a paint is for: what lies wholly outside it need not be drawn (a text
    // is still measured). Null: all of it.
    const RECT* seen = nullptr;
};

// The base of the three kinds of screen object a frame holds: texts,
// images and links. It owns the geometry, the highlight flag and the type.
class CScreenObject {
public:
    virtual ~CScreenObject() = default;

    // Objects come from a pool of their own: a document makes thousands at
    // once, and the room closed ones gave back serves the next ones instead
    // of going back to the system (and being faulted in again).
    // Inline: the size of what is made is known where it is made.
    static void* operator new(std::size_t size)
    {
        return CObjectPool::kInUse ? CObjectPool::Allocate(size) : ::operator new(size);
    }
    static void operator delete(void* object, std::size_t size) noexcept
    {
        if (CObjectPool::kInUse)
            CObjectPool::Free(object, size);
        else
            ::operator delete(object);  // clang declares no sized delete without -fsized-deallocation
    }

    // The whole record, type code first.
    virtual void Write(CRecordWriter& out) const = 0;
    // The record after its type code (read by the frame to choose the
    // class); then resolves the object's bitmaps.
    virtual void Read(CRecordReader& in) = 0;
    virtual std::unique_ptr<CScreenObject> Clone() const = 0;
    // Images draw into canvas (the frame's off-screen picture); texts and
    // links draw on dc.
    virtual void Draw(CDrawingContext& dc, CDib& canvas, const DrawOptions& options) = 0;
    virtual void SetProps(const ObjectProps& props) = 0;
    virtual void GetProps(ObjectProps& props) const = 0;

    // Left and top inclusive, right and bottom exclusive.
    bool HitTest(POINT point) const
    {
        return point.x >= m_rect.left && point.x < m_rect.right && point.y >= m_rect.top && point.y < m_rect.bottom;
    }
    // The resize handle under point (0 to 7) in handle; true only for a
    // handle. handle gets -1 for nothing and 8 for the inside.
    bool HitTestHandle(POINT point, int& handle) const;

    // Returns the previous state.
    bool SetHighlighted(bool highlighted) { return std::exchange(m_bHighlighted, highlighted); }
    bool IsHighlighted() const { return m_bHighlighted; }
    const RECT* GetRect() const { return &m_rect; }
    void SetRect(const RECT& rect) { m_rect = rect; }
    virtual void Offset(int dx, int dy);
    const POINT* GetSavedOrigin() const { return &m_ptSaved; }
    POINT SaveOrigin();

    ObjectType GetType() const { return m_nType; }

protected:
    explicit CScreenObject(ObjectType type) : m_nType(type) {}
    CScreenObject(const CScreenObject&) = default;

    RECT m_rect{};
    POINT m_ptSaved{};
    bool m_bHighlighted = false;
    const ObjectType m_nType;
};
