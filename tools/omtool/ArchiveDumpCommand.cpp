// omtool dump-archive FILE: the entries of a resource archive as JSON.

#include "tools/omtool/Commands.h"

#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "model/FormatError.h"
#include "model/ResourceArchive.h"
#include "resources/StringTables.h"
#include "tools/omtool/TerminalText.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <vector>

namespace {

// Walks an archive from its header to its last entry, computing each entry's offset from the one
// before, and prints the result as one JSON object. The object is complete before anything is
// printed, so a damaged entry gives a failure object and no half list. Names and the
// identification text go through Latin-1, which maps each byte to the character of the same code
// and so loses nothing.
QString Bytes(const std::string& s)
{
    return QString::fromLatin1(s.data(), qsizetype(s.size()));
}

QString DataDigest(CFile& file, const ArchiveEntry& entry)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::vector<char> buffer(CResourceArchive::kCopyBufferSize);
    file.Seek(entry.dataOffset, CFile::SeekFrom::Begin);
    // The minimum is taken in 64 bits before narrowing, so a long entry is cut to the buffer's
    // size and never wraps; the last round reads just the remainder.
    for (std::int64_t left = entry.dataLength; left > 0;) {
        const std::size_t n = file.Read(buffer.data(), std::size_t(std::min<std::int64_t>(left, qsizetype(buffer.size()))));
        hash.addData(QByteArrayView(buffer.data(), qsizetype(n)));
        left -= std::int64_t(n);
    }
    return QString::fromLatin1(hash.result().toHex());
}

QJsonObject Dump(CFile& file)
{
    std::int32_t count = 0;
    if (!CResourceArchive::ReadHeader(file, count))
        return {{"ok", false},
                {"message", QString::fromLocal8Bit(RuntimeStrings().Text(strings::runtime::kArchiveHeaderUnreadable))}};
    QJsonArray entries;
    try {
        const std::uint64_t length = file.GetLength();
        std::uint64_t offset = CResourceArchive::kHeaderSize;
        for (std::int32_t i = 0; i < count; ++i) {
            const ArchiveEntry e = CResourceArchive::ReadEntryHeader(file, offset, length);
            entries.append(QJsonObject{{"type", e.type}, {"dataOffset", e.dataOffset}, {"dataLength", e.dataLength},
                                       {"name", Bytes(e.name)}, {"sha256", DataDigest(file, e)}});
            // Comes from the entry, not from the file's position, which DataDigest has moved.
            offset = CResourceArchive::NextEntryOffset(e);
        }
    } catch (const CFormatError& e) {
        // Entries gathered so far are dropped. A CFileException is not caught here and reaches the
        // command, which fails with 1.
        return {{"ok", false},
                {"message", QString::fromLocal8Bit(RuntimeStrings().Text(strings::runtime::kLoadFailed))},
                {"detail", QString::fromLocal8Bit(e.what())}};
    }
    return {{"ok", true}, {"message", QJsonValue()},
            {"identification", Bytes(CResourceArchive::IdentificationText())},
            {"entryCount", count}, {"entries", entries}};
}

}  // namespace

int RunDumpArchiveCommand(const QStringList& args)
{
    if (args.size() != 1)
        return Fail("usage: omtool dump-archive FILE", 2);
    try {
        CFile file(args.front().toLocal8Bit().toStdString(), CFile::Mode::Read);
        QTextStream(stdout) << CTerminalText::JsonLine(Dump(file));
        // Also the status for an archive reported with "ok" false; the reader of the JSON must
        // look at that field.
        return 0;
    } catch (const CFileException& e) {
        return Fail(CTerminalText::Line(QString::fromLocal8Bit(e.what())), 1);
    }
}
