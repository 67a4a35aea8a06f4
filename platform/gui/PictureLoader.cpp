#include "PictureLoader.h"

#include <QImage>
#include <QImageReader>

std::optional<CPictureLoader::Loaded> CPictureLoader::Load(const QString& path, CPaletteConverter::Dither dither,
                                                           QString* why)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);  // a photograph's orientation, as viewers show it
    QImage image = reader.read();
    if (image.isNull()) {
        if (why)
            *why = reader.errorString();
        return std::nullopt;
    }
    // Straight (not premultiplied) alpha: half opaque means alpha 128 whatever the colour.
    image.convertTo(QImage::Format_RGBA8888);
    Loaded loaded;
    const std::optional<CPaletteConverter::Result> result = CPaletteConverter(dither).Convert(
        image.constBits(), image.bytesPerLine(), image.width(), image.height(), loaded.dib);
    if (!result) {
        if (why)
            *why = QStringLiteral("not enough memory for a picture of %1 x %2").arg(image.width()).arg(image.height());
        return std::nullopt;
    }
    loaded.result = *result;
    return loaded;
}
