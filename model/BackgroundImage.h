#pragma once

#include "model/BitmapRef.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "model/RecordWalk.h"

#include <string>

class CDib;
class CResourceResolver;
struct ConsoleSettings;

// A frame's background: a colour, and a bitmap of its own or the
// console's default one, drawn centred. Its own bitmap is held by an
// owning handle: the reference goes back when the background goes.
class CBackgroundImage {
public:
    CBackgroundImage(CResourceResolver& resolver, COLORREF color) : m_resolver(resolver), m_crColor(color) {}
    // Moving hands the bitmap's reference over.
    CBackgroundImage(CBackgroundImage&&) = default;
    CBackgroundImage(const CBackgroundImage&) = delete;
    CBackgroundImage& operator=(const CBackgroundImage&) = delete;

    void SetColor(COLORREF color) { m_crColor = color; }
    COLORREF GetColor() const { return m_crColor; }
    // Names the frame's own bitmap (see SetBackgroundName).
    bool SetImage(const std::string& name);
    // The frame's own bitmap: its name (empty when none is held), and
    // whether one is held (what the record stores as "loaded").
    const std::string& GetImageName() const { return m_image.Name(); }
    bool IsImageLoaded() const { return m_image.IsHeld(); }
    // Composes the chosen bitmap into canvas, centred in clientSize; the
    // canvas is already filled with the colour.
    void Draw(CDib& canvas, const ConsoleSettings& settings, int clientWidth, int clientHeight) const;

    // The background's fields, with their strings held as Text (a view to
    // write, a string to read into), and their one description: they are
    // stored within the frame's record, which walks them (see RecordWalk.h).
    template <typename Text>
    struct Fields {
        COLORREF color = RGB(255, 255, 255);
        bool useDefault = true;
        bool transparent = false;
        CNamedBitmap<Text> image;
    };
    template <typename Walk, typename F>
    static void WalkFields(Walk& w, F& f)
    {
        w.Color("bgColor", f.color);
        w.Bool("bgUseDefault", f.useDefault);
        w.Bool("bgTransparent", f.transparent);
        if (w.Flag("bgLoaded", f.image.loaded))
            w.String("bgImage", RecordField::kFrameBackground, f.image.name);
    }
    Fields<std::string_view> GetFields() const;
    // Takes the fields read, looking up the bitmap they name; false when
    // it cannot be found.
    bool SetFields(Fields<std::string>&& fields);

    RECT m_rectImage{};
    bool m_bUseDefault = true;
    bool m_bTransparent = false;

private:
    CResourceResolver& m_resolver;
    COLORREF m_crColor;
    CBitmapRef m_image;
};
