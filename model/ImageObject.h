#pragma once

#include "model/BitmapRef.h"
#include "model/RecordWalk.h"
#include "model/ScreenObject.h"

#include <string>

class CResourceResolver;

// A bitmap placed on a frame, with an optional second "hilite" bitmap for
// the highlight appearance. Each is held by an owning handle on its
// catalog reference: a copy is made only by Clone, which takes its own.
class CImageObject : public CScreenObject {
public:
    explicit CImageObject(CResourceResolver& resolver) : CScreenObject(kImageObject), m_resolver(resolver) {}
    CImageObject(CResourceResolver& resolver, const ObjectProps& props);
    // A copy of other at its place, taking references of its own on the
    // bitmaps other holds; a name whose bitmap is missing is copied without
    // being looked up again (which would offer its recovery once more).
    CImageObject(CResourceResolver& resolver, const CImageObject& other);
    // Moving hands both references over.
    CImageObject(CImageObject&&) = default;
    CImageObject(const CImageObject&) = delete;
    CImageObject& operator=(const CImageObject&) = delete;

    // The image record's fields after its type code, with its strings held
    // as Text (a view to write, a string to read into), and their one
    // description (see RecordWalk.h). The bitmaps are looked up once all
    // of them are read; a check looks nothing up.
    template <typename Text>
    struct Fields {
        bool transparent = false;
        bool imageNamed = false;
        Text image;
        std::int32_t left = 0;
        std::int32_t top = 0;
        bool hiliteNamed = false;
        bool hasHilite = false;
        Text hilite;
    };
    template <typename Walk, typename F>
    static void WalkFields(Walk& w, F& f)
    {
        w.Bool("transparent", f.transparent);
        if (w.Flag("imageLoaded", f.imageNamed)) {
            w.String("image", RecordField::kImage, f.image);
            w.Int("left", f.left);
            w.Int("top", f.top);
        }
        w.Flag("hiliteLoaded", f.hiliteNamed);
        w.Bool("hasHilite", f.hasHilite);
        if (f.hiliteNamed)
            w.String("hiliteImage", RecordField::kHiliteImage, f.hilite);
    }

    void Write(CRecordWriter& out) const override;
    void Read(CRecordReader& in) override;
    std::unique_ptr<CScreenObject> Clone() const override;
    void Draw(CDrawingContext& dc, CDib& canvas, const DrawOptions& options) override;
    // Places the image and loads whatever name changed; a name whose
    // bitmap cannot be found is kept all the same.
    void SetProps(const ObjectProps& props) override;
    void GetProps(ObjectProps& props) const override;
    void Offset(int dx, int dy) override;

    // The size of an image whose bitmap is not loaded: the designer shows
    // a box there, so that it can be seen, selected and moved.
    static constexpr int kMissingWidth = 96;
    static constexpr int kMissingHeight = 48;

    // The names as chosen or read, kept whether or not their bitmaps were
    // found (a bitmap lost on this machine may come back): they are what
    // the record stores. Loaded is whether the bitmap is held.
    const std::string& GetImageName() const { return m_strImage; }
    const std::string& GetHiliteName() const { return m_strHilite; }
    bool IsImageLoaded() const { return m_image.IsHeld(); }
    bool IsHiliteLoaded() const { return m_hilite.IsHeld(); }
    bool HasHilite() const { return m_bHasHilite; }
    bool IsTransparent() const { return m_bTransparent; }
    const RECT& GetHiliteRect() const { return m_rectHilite; }
    POINT GetPosition() const { return m_ptPos; }

private:
    // Finds the bitmaps of the names given (null: that one stays as it
    // is), taking the name a recovery gave; false if any stays missing.
    bool Resolve(std::string* image, std::string* hilite);
    bool ResolveOne(CBitmapRef& ref, std::string& name, RECT& rect);

    CResourceResolver& m_resolver;
    std::string m_strImage;
    CBitmapRef m_image;
    bool m_bHasHilite = false;
    std::string m_strHilite;
    CBitmapRef m_hilite;
    POINT m_ptPos{};
    RECT m_rectHilite{};
    bool m_bTransparent = false;
};
