#pragma once

#include "imaging/Dib.h"
#include "imaging/PaletteConverter.h"

#include <QImage>
#include <QString>

#include <optional>

// Reads a picture in any format Qt reads here (PNG, JPEG, GIF, BMP of any
// depth, TIFF, WebP with its plug-in) and converts it to console indices.
class CPictureLoader {
public:
    struct Loaded {
        CDib dib;
        CPaletteConverter::Result result;
    };
    // Nothing when the file cannot be decoded or converted; why (when
    // given) then gets the reader's account of it.
    static std::optional<Loaded> Load(const QString& path, CPaletteConverter::Dither dither,
                                      QString* why = nullptr);

    // The picture at path as the console shows it: a console bitmap as the
    // programs read it, any other picture converted. Null when it is
    // neither.
    static QImage Preview(const QString& path, CPaletteConverter::Dither dither = CPaletteConverter::Dither::Diffusion);
    // A console picture in its colours.
    static QImage ToImage(const CDib& dib);
};
