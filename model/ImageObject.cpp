#include "ImageObject.h"

#include "BitmapName.h"
#include "Dib.h"
#include "ObjectProps.h"
#include "RecordReader.h"
#include "RecordWriter.h"

CImageObject::CImageObject(CResourceResolver& resolver, const ObjectProps& props) : CImageObject(resolver)
{
    SetProps(props);
}

void CImageObject::Write(CRecordWriter& out) const
{
    out.Int32(kImageObject);
    out.Bool32(m_bTransparent);
    out.Bool32(m_image.IsHeld());
    if (m_image.IsHeld()) {
        out.String(RecordField::kImage, m_image.Name());
        out.Int32(m_rect.left);
        out.Int32(m_rect.top);
    }
    out.Bool32(m_hilite.IsHeld());
    out.Bool32(m_bHasHilite);
    if (m_hilite.IsHeld())
        out.String(RecordField::kHiliteImage, m_hilite.Name());
}

void CImageObject::Read(CRecordReader& in)
{
    m_bTransparent = in.Bool32();
    const bool imageLoaded = in.Bool32();
    std::string image, hilite;
    if (imageLoaded) {
        image = in.String(RecordField::kImage);
        m_ptPos.x = in.Int32();
        m_ptPos.y = in.Int32();
    }
    const bool hiliteLoaded = in.Bool32();
    m_bHasHilite = in.Bool32();
    if (hiliteLoaded)
        hilite = in.String(RecordField::kHiliteImage);
    m_rect = {m_ptPos.x, m_ptPos.y, m_ptPos.x, m_ptPos.y};
    m_rectHilite = m_rect;
    Resolve(imageLoaded ? &image : nullptr, hiliteLoaded ? &hilite : nullptr);
}

std::unique_ptr<CScreenObject> CImageObject::Clone() const
{
    ObjectProps props;
    GetProps(props);
    return std::make_unique<CImageObject>(m_resolver, props);
}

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

void CImageObject::SetProps(const ObjectProps& props)
{
    if (props.type != kImageObject)
        return;
    m_rect = props.rect;
    m_ptPos = {props.rect.left, props.rect.top};
    m_rectHilite = {m_ptPos.x, m_ptPos.y, m_ptPos.x + m_rectHilite.Width(), m_ptPos.y + m_rectHilite.Height()};
    m_bTransparent = props.transparent;

    // The old references go back before the new names are looked up.
    const std::string* image = nullptr;
    const std::string* hilite = nullptr;
    if (!SameResourceName(props.imageFile, m_image.Name())) {
        m_image.Reset();
        image = &props.imageFile;
    }
    m_bHasHilite = props.hasHiliteImage;
    if (m_bHasHilite && !SameResourceName(props.hiliteImageFile, m_hilite.Name())) {
        m_hilite.Reset();
        hilite = &props.hiliteImageFile;
    } else if (!m_bHasHilite) {
        m_hilite.Reset();
    }
    Resolve(image, hilite);
}

void CImageObject::GetProps(ObjectProps& props) const
{
    props.type = kImageObject;
    props.imageFile = m_image.Name();
    props.hasHiliteImage = m_bHasHilite;
    if (m_bHasHilite)
        props.hiliteImageFile = m_hilite.Name();
    props.rect = m_rect;
    props.transparent = m_bTransparent;
}

void CImageObject::Offset(int dx, int dy)
{
    CScreenObject::Offset(dx, dy);
    m_rectHilite.left += dx;
    m_rectHilite.right += dx;
    m_rectHilite.top += dy;
    m_rectHilite.bottom += dy;
}

bool CImageObject::Resolve(const std::string* image, const std::string* hilite)
{
    bool ok = true;
    if (image && !image->empty())
        ok = ResolveOne(m_image, *image, m_rect) && ok;
    if (hilite && m_bHasHilite && !hilite->empty())
        ok = ResolveOne(m_hilite, *hilite, m_rectHilite) && ok;
    return ok;
}

bool CImageObject::ResolveOne(CBitmapRef& ref, const std::string& name, RECT& rect)
{
    ref = CBitmapRef::Resolve(m_resolver, name);
    const CDib* dib = ref.Get();
    if (!dib) {
        ref.Reset();
        return false;
    }
    rect = {m_ptPos.x, m_ptPos.y, m_ptPos.x + dib->GetWidth(), m_ptPos.y + dib->GetHeight()};
    return true;
}
