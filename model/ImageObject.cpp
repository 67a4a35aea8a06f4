/*
 * Keeps a placed picture's names, bitmap references and rectangles in step. Reading a record and
 * applying properties both set the names and the position first and then call Resolve, which turns
 * names into held references and sizes the rectangles from the bitmaps found. Drawing only picks
 * between the two appearances and composes into the canvas, so a name without a bitmap is kept and
 * saved but paints nothing.
 */
#include "model/ImageObject.h"

#include "model/BitmapName.h"
#include "imaging/Dib.h"
#include "model/ObjectProps.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"

#include <algorithm>
#include <cstdint>
#include <limits>

CImageObject::CImageObject(CResourceResolver& resolver, const ObjectProps& props) : CImageObject(resolver)
{
    SetProps(props);
}

// The initializers follow the declaration order of Fields, so the two must change together. Left
// and top are stored only with an image name.
void CImageObject::Write(CRecordWriter& out) const
{
    // A name is written whether or not its bitmap was found here: the
    // image is saved as it was read.
    Fields<std::string_view> fields{m_bTransparent, !m_strImage.empty(),  m_strImage,   m_rect.left,
                                    m_rect.top,     !m_strHilite.empty(), m_bHasHilite, m_strHilite};
    out.Int32(kImageObject);
    CWalkWriter walk(out);
    WalkFields(walk, fields);
}

void CImageObject::Read(CRecordReader& in)
{
    Fields<std::string> fields;
    CWalkReader walk(in);
    WalkFields(walk, fields);
    m_bTransparent = fields.transparent;
    if (fields.imageNamed) {
        m_strImage = std::move(fields.image);
        m_ptPos = {fields.left, fields.top};
    }
    m_bHasHilite = fields.hasHilite;
    if (fields.hiliteNamed)
        m_strHilite = std::move(fields.hilite);
    // Both rectangles start empty at the position; Resolve gives them their size, and a hilite
    // that is not found stays empty.
    m_rect = {m_ptPos.x, m_ptPos.y, m_ptPos.x, m_ptPos.y};
    m_rectHilite = m_rect;
    Resolve(&m_strImage, &m_strHilite);
}

CImageObject::CImageObject(CResourceResolver& resolver, const CImageObject& other) : CImageObject(resolver)
{
    m_rect = other.m_rect;
    // Taken from the rectangle, whose corner is also what Write stores.
    m_ptPos = {other.m_rect.left, other.m_rect.top};
    m_rectHilite = other.m_rectHilite;
    m_bTransparent = other.m_bTransparent;
    m_bHasHilite = other.m_bHasHilite;
    m_strImage = other.m_strImage;
    m_strHilite = other.m_strHilite;
    if (other.m_image.IsHeld())
        m_image = CBitmapRef::Resolve(m_resolver, other.m_image.Name());
    if (other.m_hilite.IsHeld())
        m_hilite = CBitmapRef::Resolve(m_resolver, other.m_hilite.Name());
}

std::unique_ptr<CScreenObject> CImageObject::Clone() const
{
    return std::make_unique<CImageObject>(m_resolver, *this);
}

// When the hilite is asked for and its bitmap is not held, nothing is drawn: the normal image does
// not step in.
void CImageObject::Draw(CDrawingContext&, CDib& canvas, const DrawOptions& options)
{
    const bool hilite = options.highlightAppearance && m_bHasHilite;
    const CBitmapRef& image = hilite ? m_hilite : m_image;
    const RECT& rect = hilite ? m_rectHilite : m_rect;
    if (options.seen && IntersectRects(rect, *options.seen).IsEmpty())
        return;
    if (const CDib* dib = image.Get())
        dib->Compose(canvas, rect.left, rect.top, rect.Width(), rect.Height(), 0, 0, m_bTransparent);
}

namespace {

// The far edge of a size placed at from: a file may place a picture where
// its far edge would pass the largest coordinate, and it stops there.
std::int32_t FarEdge(std::int32_t from, std::int64_t size)
{
    // Added in 64 bits so the sum cannot overflow: 2147483600 plus 96 stops at 2147483647, leaving
    // a width of 47.
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(from) + size, std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

void CImageObject::SetProps(const ObjectProps& props)
{
    if (props.type != kImageObject)
        return;
    // The size given here lasts only while the image name is unchanged; for a new name, Resolve
    // sizes the rectangle again from m_ptPos, which must therefore be set first.
    m_rect = props.rect;
    m_ptPos = {props.rect.left, props.rect.top};
    // The hilite keeps its own size and takes the new corner: 40 by 30 moved to (5, 5) gives {5,
    // 5, 45, 35}.
    m_rectHilite = {m_ptPos.x, m_ptPos.y, FarEdge(m_ptPos.x, m_rectHilite.Width()), FarEdge(m_ptPos.y, m_rectHilite.Height())};
    m_bTransparent = props.transparent;

    // The old references go back before the new names are looked up.
    std::string* image = nullptr;
    // A pointer left null tells Resolve that the name did not change, so its bitmap is not looked
    // up again.
    std::string* hilite = nullptr;
    if (!SameResourceName(props.imageFile, m_strImage)) {
        m_image.Reset();
        m_strImage = props.imageFile;
        image = &m_strImage;
    }
    m_bHasHilite = props.hasHiliteImage;
    if (m_bHasHilite && !SameResourceName(props.hiliteImageFile, m_strHilite)) {
        m_hilite.Reset();
        m_strHilite = props.hiliteImageFile;
        hilite = &m_strHilite;
    } else if (!m_bHasHilite) {
        m_hilite.Reset();
        m_strHilite.clear();
    }
    Resolve(image, hilite);
}

void CImageObject::GetProps(ObjectProps& props) const
{
    props.type = kImageObject;
    props.imageFile = m_strImage;
    props.hasHiliteImage = m_bHasHilite;
    // Without a hilite, the caller's hiliteImageFile is left as it was.
    if (m_bHasHilite)
        props.hiliteImageFile = m_strHilite;
    props.rect = m_rect;
    props.transparent = m_bTransparent;
}

void CImageObject::Offset(int dx, int dy)
{
    CScreenObject::Offset(dx, dy);
    // Draw uses this rectangle in place of m_rect, so it has to move by the same step.
    m_rectHilite.left += dx;
    m_rectHilite.right += dx;
    m_rectHilite.top += dy;
    m_rectHilite.bottom += dy;
}

bool CImageObject::Resolve(std::string* image, std::string* hilite)
{
    bool ok = true;
    if (image) {
        if (!image->empty())
            ok = ResolveOne(m_image, *image, m_rect) && ok;
        // A named but missing image at (10, 20) gets {10, 20, 106, 68}; an empty name gets an
        // empty rectangle and does not count as a failure.
        if (!m_image.IsHeld())
            m_rect = {m_ptPos.x, m_ptPos.y, FarEdge(m_ptPos.x, image->empty() ? 0 : kMissingWidth),
                      FarEdge(m_ptPos.y, image->empty() ? 0 : kMissingHeight)};
    }
    // The look-up stands before "&& ok", so a missing image does not keep the hilite from being
    // looked up.
    if (hilite && m_bHasHilite && !hilite->empty())
        ok = ResolveOne(m_hilite, *hilite, m_rectHilite) && ok;
    return ok;
}

// On failure rect is left untouched, and the caller decides what size to show.
bool CImageObject::ResolveOne(CBitmapRef& ref, std::string& name, RECT& rect)
{
    ref = CBitmapRef::Resolve(m_resolver, name);
    const CDib* dib = ref.Get();
    if (!dib) {
        // The name stays, for a later save and a later look-up.
        ref.Reset();
        return false;
    }
    name = ref.Name();  // recovery may have restored it under another name
    rect = {m_ptPos.x, m_ptPos.y, FarEdge(m_ptPos.x, dib->GetWidth()), FarEdge(m_ptPos.y, dib->GetHeight())};
    return true;
}
