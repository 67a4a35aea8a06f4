#pragma once

#include "Dib.h"
#include "PaletteConverter.h"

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
};
