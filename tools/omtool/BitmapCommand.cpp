// omtool bitmap FILE: what the bitmap reader makes of a file, as JSON.

#include "tools/omtool/Commands.h"

#include "imaging/Dib.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "tools/omtool/TerminalText.h"
#include "designer/builder/FailureMessage.h"

#include <QCryptographicHash>
#include <QJsonObject>
#include <QTextStream>

#include <optional>
#include <string>
#include <variant>

namespace {

// SHA-256 of the palette indices, top row first, width bytes per row.
QString PixelDigest(const CDib& dib)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (int y = 0; y < dib.GetHeight(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(dib.GetPixelAddress(0, y)), dib.GetWidth()));
    return QString::fromLatin1(hash.result().toHex());
}

QJsonObject Describe(bool ok, const CDib& dib, const std::optional<Failure>& failure)
{
    // The designer's message for a picture it refuses for what it holds;
    // none for one that is no bitmap at all.
    const bool refused = failure && !std::holds_alternative<failure::BitmapNotLoaded>(*failure);
    const designer::BuildMessage message = refused ? designer::MessageFor(*failure) : designer::BuildMessage{};
    const std::string insert =
        message.inserts.empty() ? std::string() : std::get<std::string>(message.inserts.front());
    QJsonObject out;
    out["ok"] = ok;
    out["message"] = refused ? QJsonValue(message.id) : QJsonValue();
    out["insert"] = insert.empty() ? QJsonValue() : QJsonValue(QString::fromStdString(insert));
    if (ok) {
        const BITMAPINFOHEADER* h = dib.GetBitmapInfo();
        out["width"] = h->biWidth;
        out["height"] = h->biHeight;
        out["stride"] = dib.GetStride();
        out["colorsUsed"] = qint64(h->biClrUsed);
        out["pixels"] = PixelDigest(dib);
    } else {
        for (const char* key : {"width", "height", "stride", "colorsUsed", "pixels"})
            out[key] = QJsonValue();
    }
    return out;
}

}  // namespace

int RunBitmapCommand(const QStringList& args)
{
    if (args.size() != 1)
        return Fail("usage: omtool bitmap FILE", 2);
    const std::string path = args.front().toLocal8Bit().toStdString();
    try {
        CFile file(path, CFile::Mode::Read);
        CDib dib;
        std::optional<Failure> failure;
        const bool ok = dib.Read(file, 0, -1, &failure);
        QTextStream(stdout) << CTerminalText::JsonLine(Describe(ok, dib, failure));
        return 0;
    } catch (const CFileException& e) {
        return Fail(CTerminalText::Line(QString::fromLocal8Bit(e.what())), 1);
    }
}
