// omtool import-image IN OUT.bmp [--dither diffusion|ordered|none]: converts
// a picture of any format to an 8-bit bitmap in console colours, as the
// designer does when a picture is imported, and prints what it wrote as JSON.

#include "tools/omtool/Commands.h"

#include "imaging/BitmapWriter.h"
#include "platform/core/FileException.h"
#include "platform/gui/PictureLoader.h"
#include "tools/omtool/TerminalText.h"

#include <QJsonObject>
#include <QTextStream>

namespace {

const char* const kUsage = "usage: omtool import-image IN OUT.bmp [--dither diffusion|ordered|none]";

}  // namespace

// Gives status 2 for a mistake in the command line, 1 when the picture cannot be loaded or the
// bitmap cannot be written, and 0 once the JSON is printed.
int RunImportImageCommand(const QStringList& args)
{
    CPaletteConverter::Dither dither = CPaletteConverter::Dither::Diffusion;
    QStringList files;
    // The option may stand before, between or after the files, and the last one given wins. Any
    // other word counts as a file, so "a.png b.bmp --fast" makes three files and ends in the usage
    // message.
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == "--dither") {
            if (i + 1 >= args.size())
                return Fail(kUsage, 2);
            // ++i moves on to the option's value, so the error below names the value and the loop
            // goes on after it.
            const std::optional<CPaletteConverter::Dither> named =
                CPaletteConverter::DitherFromName(args[++i].toStdString());
            if (!named)
                return Fail("unknown dither: " + CTerminalText::Line(args[i]), 2);
            dither = *named;
        } else {
            files << args[i];
        }
    }
    if (files.size() != 2)
        return Fail(kUsage, 2);
    QString why;
    const std::optional<CPictureLoader::Loaded> loaded = CPictureLoader::Load(files[0], dither, &why);
    if (!loaded)
        return Fail(CTerminalText::Line(files[0]) + ": " + CTerminalText::Line(why), 1);
    const std::string out = files[1].toLocal8Bit().toStdString();
    try {
        CBitmapWriter::Write(loaded->dib, out);
    } catch (const CFileException& e) {
        return Fail(CTerminalText::Line(QString::fromLocal8Bit(e.what())), 1);
    }
    const CPaletteConverter::Result& r = loaded->result;
    QJsonObject json;
    json["file"] = files[1];
    json["width"] = loaded->dib.GetWidth();
    json["height"] = loaded->dib.GetHeight();
    json["colorsUsed"] = r.colorsUsed;
    json["transparent"] = r.transparent;
    // The key is present in each result: a number when the picture has a transparent colour,
    // otherwise null, so that a reader does not take a leftover index for a real one.
    json["keyIndex"] = r.transparent ? QJsonValue(int(r.keyIndex)) : QJsonValue();
    json["cornerCleared"] = r.cornerCleared;
    QTextStream(stdout) << CTerminalText::JsonLine(json);
    return 0;
}
