// omtool compose: composes bitmaps onto a canvas the way a frame is painted
// and writes the result as PNG.

#include "tools/omtool/Commands.h"
#include "tools/omtool/TerminalText.h"

#include "imaging/Dib.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/gui/QtPlatform.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTextStream>

#include <vector>

namespace {

// One BITMAP@X,Y argument once parsed; x and y may be negative, which starts the picture left of
// or above the canvas.
struct Placement {
    QString path;
    int x = 0;
    int y = 0;
    bool transparent = false;
};

bool ParsePlacement(const QString& arg, Placement& out)
{
    // The path group is greedy, so the last @ that fits splits the argument: "a@1,2@3,4" gives
    // path "a@1,2", x 3 and y 4.
    static const QRegularExpression form(R"(^(.+)@(-?\d+),(-?\d+)(,transparent)?$)");
    const auto m = form.match(arg);
    if (!m.hasMatch())
        return false;
    // The fourth group is empty when the suffix is absent, which leaves transparent false. out is
    // written only after a match.
    out = {m.captured(1), m.captured(2).toInt(), m.captured(3).toInt(), !m.captured(4).isEmpty()};
    return true;
}

}  // namespace

int RunComposeCommand(const QStringList& argsIn)
{
    QStringList args = argsIn;
    const QString usage = "usage: omtool compose OUT.png WIDTHxHEIGHT [--fill RRGGBB] [BITMAP@X,Y[,transparent]]...";
    if (args.size() < 2)
        return Fail(usage, 2);
    const QString out = args.takeFirst();
    const auto size = QRegularExpression(R"(^(\d+)x(\d+)$)").match(args.takeFirst());
    if (!size.hasMatch())
        return Fail(usage, 2);
    COLORREF fill = RGB(255, 255, 255);
    std::vector<Placement> placements;
    // Fill and placements may come in any order: the last --fill wins and is painted before the
    // first bitmap.
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        Placement p;
        // A trailing --fill with no value falls through to ParsePlacement, which finds no @ in it,
        // so it ends as a usage error.
        if (arg == "--fill" && !args.isEmpty()) {
            bool ok = false;
            const uint rgb = args.takeFirst().toUInt(&ok, 16);
            if (!ok)
                return Fail(usage, 2);
            // Each cast keeps the low eight bits: FF8000 gives FF, then FF80 cut to 80, then 00.
            fill = RGB(std::uint8_t(rgb >> 16), std::uint8_t(rgb >> 8), std::uint8_t(rgb));
        } else if (ParsePlacement(arg, p)) {
            placements.push_back(p);
        } else {
            return Fail(usage, 2);
        }
    }

    CDib canvas;
    if (!canvas.CreateBlank(size.captured(1).toInt(), size.captured(2).toInt()))
        return Fail("cannot make a canvas of " + CTerminalText::Line(size.captured(0)), 1);
    canvas.Fill(canvas.GetWidth(), canvas.GetHeight(), fill);
    // Pictures go on in argument order, later ones over earlier ones. One that cannot be loaded
    // ends the command before OUT is written.
    for (const Placement& p : placements) {
        CDib picture;
        if (!picture.LoadFromFile(p.path.toLocal8Bit().toStdString()))
            return Fail("cannot load bitmap " + CTerminalText::Line(p.path), 1);
        picture.Compose(canvas, p.x, p.y, picture.GetWidth(), picture.GetHeight(), 0, 0, p.transparent);
    }

    // Qt picks its platform plugin while QGuiApplication is constructed, so this has to come
    // first. Offscreen needs no display; a value already set is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication keeps using argc and argv, so they are declared before app and outlive it.
    int argc = 1;
    char name[] = "omtool";
    char* argv[] = {name, nullptr};
    QGuiApplication app(argc, argv);
    CQtPlatform::Install();
    QImage image(canvas.GetWidth(), canvas.GetHeight(), QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&image);
        CQtDrawingContext dc(painter);
        canvas.Draw(dc, 0, 0);
    }
    if (!image.save(out, "PNG"))
        return Fail("cannot write " + CTerminalText::Line(out), 1);
    QTextStream(stdout) << CTerminalText::Line(out) << "\n";
    return 0;
}
