#pragma once

#include "BitmapRef.h"
#include "ScreenObject.h"

#include <string>

class CResourceResolver;

// A bitmap placed on a frame, with an optional second "hilite" bitmap for
// the highlight appearance. Each is held by an owning handle on its
// catalog reference: a copy is made only by Clone, which takes its own.
class CImageObject : public CScreenObject {
public:
    explicit CImageObject(CResourceResolver& resolver) : CScreenObject(kImageObject), m_resolver(resolver) {}
    CImageObject(CResourceResolver& resolver, const ObjectProps& props);
    // Moving hands both references over.
    CImageObject(CImageObject&&) = default;
    CImageObject(const CImageObject&) = delete;
    CImageObject& operator=(const CImageObject&) = delete;

    void Write(CRecordWriter& out) const override;
    void Read(CRecordReader& in) override;
    std::unique_ptr<CScreenObject> Clone() const override;
    void Draw(CDrawingContext& dc, CDib& canvas, const DrawOptions& options) override;
    // Places the image and loads whatever name changed; a bitmap that
    // cannot be found has its name cleared.
    void SetProps(const ObjectProps& props) override;
    void GetProps(ObjectProps& props) const override;
    void Offset(int dx, int dy) override;

    // A name is empty when its bitmap is not held; held is what the record
    // stores as "loaded".
    const std::string& GetImageName() const { return m_image.Name(); }
    const std::string& GetHiliteName() const { return m_hilite.Name(); }
    bool IsImageLoaded() const { return m_image.IsHeld(); }
    bool IsHiliteLoaded() const { return m_hilite.IsHeld(); }
    bool HasHilite() const { return m_bHasHilite; }
    bool IsTransparent() const { return m_bTransparent; }
    const RECT& GetHiliteRect() const { return m_rectHilite; }
    POINT GetPosition() const { return m_ptPos; }

private:
    // Finds the bitmaps of the names given (null: that one stays as it
    // is); false if any stays missing.
    bool Resolve(const std::string* image, const std::string* hilite);
    bool ResolveOne(CBitmapRef& ref, const std::string& name, RECT& rect);

    CResourceResolver& m_resolver;
    CBitmapRef m_image;
    bool m_bHasHilite = false;
    CBitmapRef m_hilite;
    POINT m_ptPos{};
    RECT m_rectHilite{};
    bool m_bTransparent = false;
};
