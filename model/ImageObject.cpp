#include "ImageObject.h"

#include "BitmapName.h"
#include "Dib.h"
#include "ObjectProps.h"
#include "RecordReader.h"
#include "RecordWriter.h"
#include "ResourceResolver.h"


CImageObject::CImageObject(CResourceResolver& resolver, const ObjectProps& props) : CImageObject(resolver)
{
    SetProps(props);
}

CImageObject::~CImageObject()
{
    if (m_bImageLoaded)
        m_resolver.Release(m_strImage);
    if (m_bHiliteLoaded)
        m_resolver.Release(m_strHiliteImage);
}

void CImageObject::Write(CRecordWriter& out) const
{
    out.Int32(kImageObject);
    out.Bool32(m_bTransparent);
    out.Bool32(m_bImageLoaded);
    if (m_bImageLoaded) {
        out.String(m_strImage);
        out.Int32(m_rect.left);
        out.Int32(m_rect.top);
    }
    out.Bool32(m_bHiliteLoaded);
    out.Bool32(m_bHasHilite);
    if (m_bHiliteLoaded)
        out.String(m_strHiliteImage);
}

void CImageObject::Read(CRecordReader& in)
{
    m_bTransparent = in.Bool32();
    const bool imageLoaded = in.Bool32();
    if (imageLoaded) {
        m_strImage = in.String();
        m_ptPos.x = in.Int32();
        m_ptPos.y = in.Int32();
    }
    const bool hiliteLoaded = in.Bool32();
    m_bHasHilite = in.Bool32();
    if (hiliteLoaded)
        m_strHiliteImage = in.String();
    m_rect = {m_ptPos.x, m_ptPos.y, m_ptPos.x, m_ptPos.y};
    m_rectHilite = m_rect;
    Resolve(imageLoaded, hiliteLoaded);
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
    const std::string& name = hilite ? m_strHiliteImage : m_strImage;
    const RECT& rect = hilite ? m_rectHilite : m_rect;
    if (name.empty())
        return;
    if (const CDib* dib = m_resolver.Find(name))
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

    bool image = false, hilite = false;
    if (!SameResourceName(props.imageFile, m_strImage)) {
        ReleaseName(m_strImage, m_bImageLoaded);
        m_strImage = props.imageFile;
        image = true;
    }
    m_bHasHilite = props.hasHiliteImage;
    if (m_bHasHilite && !SameResourceName(props.hiliteImageFile, m_strHiliteImage)) {
        ReleaseName(m_strHiliteImage, m_bHiliteLoaded);
        m_strHiliteImage = props.hiliteImageFile;
        hilite = true;
    } else if (!m_bHasHilite) {
        ReleaseName(m_strHiliteImage, m_bHiliteLoaded);
        m_strHiliteImage.clear();
    }
    Resolve(image, hilite);
}

void CImageObject::GetProps(ObjectProps& props) const
{
    props.type = kImageObject;
    props.imageFile = m_strImage;
    props.hasHiliteImage = m_bHasHilite;
    if (m_bHasHilite)
        props.hiliteImageFile = m_strHiliteImage;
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

bool CImageObject::Resolve(bool image, bool hilite)
{
    bool ok = true;
    if (image && !m_strImage.empty())
        ok = ResolveOne(m_strImage, m_bImageLoaded, m_rect) && ok;
    if (hilite && m_bHasHilite && !m_strHiliteImage.empty())
        ok = ResolveOne(m_strHiliteImage, m_bHiliteLoaded, m_rectHilite) && ok;
    return ok;
}

bool CImageObject::ResolveOne(std::string& name, bool& loaded, RECT& rect)
{
    const CDib* dib = m_resolver.Resolve(name);
    if (!dib) {
        name.clear();
        loaded = false;
        return false;
    }
    rect = {m_ptPos.x, m_ptPos.y, m_ptPos.x + dib->GetWidth(), m_ptPos.y + dib->GetHeight()};
    loaded = true;
    return true;
}

void CImageObject::ReleaseName(std::string& name, bool& loaded)
{
    if (loaded && !name.empty())
        m_resolver.Release(name);
    loaded = false;
}
