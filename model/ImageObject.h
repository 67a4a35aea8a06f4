#pragma once

#include "ScreenObject.h"

#include <string>

class CResourceResolver;

// A bitmap placed on a frame, with an optional second "hilite" bitmap for
// the highlight appearance. Both are held by name in the catalog; the
// image keeps one reference for each name that is loaded.
class CImageObject : public CScreenObject {
public:
    explicit CImageObject(CResourceResolver& resolver) : CScreenObject(kImageObject), m_resolver(resolver) {}
    CImageObject(CResourceResolver& resolver, const ObjectProps& props);
    ~CImageObject() override;

    void Write(CRecordWriter& out) const override;
    void Read(CRecordReader& in) override;
    std::unique_ptr<CScreenObject> Clone() const override;
    void Draw(CDrawingContext& dc, CDib& canvas, const DrawOptions& options) override;
    // Places the image and loads whatever name changed; a bitmap that
    // cannot be found has its name cleared.
    void SetProps(const ObjectProps& props) override;
    void GetProps(ObjectProps& props) const override;
    void Offset(int dx, int dy) override;

    const std::string& GetImageName() const { return m_strImage; }
    const std::string& GetHiliteName() const { return m_strHiliteImage; }
    bool IsImageLoaded() const { return m_bImageLoaded; }
    bool IsHiliteLoaded() const { return m_bHiliteLoaded; }
    bool HasHilite() const { return m_bHasHilite; }
    bool IsTransparent() const { return m_bTransparent; }
    const RECT& GetHiliteRect() const { return m_rectHilite; }
    POINT GetPosition() const { return m_ptPos; }

private:
    // Finds the bitmaps of the requested names; false if any stays missing.
    bool Resolve(bool image, bool hilite);
    bool ResolveOne(std::string& name, bool& loaded, RECT& rect);
    void ReleaseName(std::string& name, bool& loaded);

    CResourceResolver& m_resolver;
    std::string m_strImage;
    bool m_bImageLoaded = false;
    bool m_bHasHilite = false;
    bool m_bHiliteLoaded = false;
    std::string m_strHiliteImage;
    POINT m_ptPos{};
    RECT m_rectHilite{};
    bool m_bTransparent = false;
};
