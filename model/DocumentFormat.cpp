#include "model/DocumentFormat.h"

#include "model/Console.h"
#include "model/DocumentPieces.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"
#include "model/PageAligned.h"
#include "model/RecordReader.h"
#include "model/RecordWriter.h"
#include "model/ResourceResolver.h"
#include "platform/core/SafeFileWriter.h"

#include <cerrno>
#include <cstring>
#include <optional>

std::vector<std::uint8_t> CDocumentFormat::Serialize(const ConsoleSettings& settings,
                                                     const std::vector<CConsoleFrame*>& frames,
                                                     const CProjectPaths* paths)
{
    CRecordWriter out;
    out.StorePaths(paths);
    WriteRecords(out, settings, frames);
    return out.Release();
}

void CDocumentFormat::WriteRecords(CRecordWriter& out, const ConsoleSettings& settings,
                                   const std::vector<CConsoleFrame*>& frames)
{
    // Room for a typical document in one allocation: records are a few
    // dozen bytes and strings short.
    std::size_t objects = 0;
    for (const CConsoleFrame* frame : frames)
        objects += std::size_t(frame->GetObjectCount());
    out.Reserve(1024 + frames.size() * 256 + objects * 128);
    WriteStart(out, settings, frames.size());
    for (const CConsoleFrame* frame : frames)
        frame->Write(out);
    WriteEnd(out, settings);
}

void CDocumentFormat::WriteStart(CRecordWriter& out, const ConsoleSettings& settings, std::size_t frames)
{
    char header[kHeaderSize] = {};
    std::memcpy(header, kHeaderText.data(), kHeaderText.size());
    out.Bytes(header, sizeof header);
    settings.Write(out);
    out.Int32(settings.m_nDefaultWidth);
    out.Int32(settings.m_nDefaultHeight);
    out.Int32(std::int32_t(frames));
}

void CDocumentFormat::WriteEnd(CRecordWriter& out, const ConsoleSettings& settings)
{
    out.Int16(settings.m_nFirstFrame);
}

void CDocumentFormat::Write(const std::string& path, const ConsoleSettings& settings,
                            const std::vector<CConsoleFrame*>& frames,
                            CSafeFileWriter::Backup backup, CSafeFileWriter::ReadOnly readOnly,
                            const CProjectPaths* paths)
{
    // The bytes are made in room this thread keeps between saves, as a
    // read's are read into (a fresh megabyte each time is a megabyte of new
    // pages to clear and map), and written into a new file as they are made,
    // which replaces the document only once it is whole and on disk: a
    // record refused on the way leaves the document as it was, and no
    // other file.
    thread_local CDocumentPieces pieces;
    // The callers tell which document failed, not which temporary file.
    try {
        CSafeFileWriter file(path, backup, readOnly);
        try {
            pieces.Make(settings, frames, [&](std::span<const std::span<const std::uint8_t>> made) {
                file.WritePieces(made);
            }, paths);
        } catch (CRecordTooLong& e) {
            e.SetFile(path);
            throw;
        }
        file.Commit();
    } catch (const CFileException& e) {
        throw CFailureError(failure::CannotWrite{path, e.Reason()}, e.what());
    }
}

std::unique_ptr<CConsole> CDocumentFormat::Parse(std::vector<std::uint8_t> bytes, CResourceResolver& resolver,
                                                 const CProjectPaths* paths)
{
    return ParseSpan(bytes, resolver, paths);
}

std::unique_ptr<CConsole> CDocumentFormat::ParseSpan(std::span<const std::uint8_t> bytes, CResourceResolver& resolver,
                                                     const CProjectPaths* paths)
{
    CRecordReader in(bytes);
    in.ExpandPaths(paths);
    if (in.Remaining() < kHeaderSize)
        throw CHeaderMismatch();
    const char* header = reinterpret_cast<const char*>(in.Take(kHeaderSize));
    if (std::string_view(header, strnlen(header, kHeaderSize)) != kHeaderText)
        throw CHeaderMismatch();

    // The archive the settings name is noted for this read only.
    struct CArchiveForgotten {
        CResourceResolver& resolver;
        ~CArchiveForgotten() { resolver.NoteArchive(std::nullopt); }
    } forgotten{resolver};
    auto console = std::make_unique<CConsole>(resolver);
    console->m_bDefaultBackgroundMissing = !console->m_settings.Read(in, resolver);
    // New frames and their editor windows take this size.
    const std::uint64_t defaultSizeAt = in.Offset();
    const std::int32_t defaultWidth = in.Int32();
    const std::int32_t defaultHeight = in.Int32();
    CConsoleFrame::CheckDefaultSize(defaultWidth, defaultHeight, defaultSizeAt);
    console->m_settings.m_nDefaultWidth = defaultWidth;
    console->m_settings.m_nDefaultHeight = defaultHeight;
    // Counts of zero or less mean none; a larger count than the file holds
    // runs into its end.
    const std::int32_t frameCount = in.Int32();
    for (std::int32_t i = 0; i < frameCount; ++i) {
        auto frame = std::make_unique<CConsoleFrame>(resolver);
        if (!frame->Read(in))
            console->m_framesMissingBackground.push_back(i);
        console->m_frames.push_back(std::move(frame));
    }
    console->m_settings.m_nFirstFrame = in.Int16();
    return console;
}

std::unique_ptr<CConsole> CDocumentFormat::Read(const std::string& path, CResourceResolver& resolver,
                                                const CProjectPaths* paths)
{
    // The file's bytes go into a buffer this thread keeps between reads:
    // a fresh megabyte for every read would make the allocator gather up
    // all the small blocks the last console gave back, each time.
    thread_local ReadBuffer buffer;
    struct Trim {
        ~Trim()
        {
            if (buffer.capacity() > kKeptBufferSize)
                decltype(buffer)().swap(buffer);
        }
    } trim;
    ReadInto(path, buffer);
    try {
        return ParseSpan(buffer, resolver, paths);
    } catch (CFormatError& e) {
        e.SetFile(path);
        throw;
    }
}

std::vector<std::uint8_t> CDocumentFormat::ReadBytes(const std::string& path)
{
    std::vector<std::uint8_t> bytes;
    ReadInto(path, bytes);
    return bytes;
}

void CDocumentFormat::ReadBytes(const std::string& path, ReadBuffer& bytes)
{
    ReadInto(path, bytes);
}

template <typename Bytes>
void CDocumentFormat::ReadInto(const std::string& path, Bytes& bytes)
{
    CFile file;
    if (!file.Open(path, CFile::Mode::Read)) {
        const int error = errno;
        throw CFailureError(failure::CannotOpen{path}, CFileException::FromErrno(path, error).what());
    }
    try {
        // No console comes near this size (10,000 objects take about 1.3 MB):
        // a larger file is damaged, and is never allocated.
        if (file.GetLength() > kMaxDocumentSize) {
            CFormatError tooLarge("a file of " + std::to_string(file.GetLength()) + " bytes, more than any console holds", 0);
            tooLarge.SetFile(path);
            throw tooLarge;
        }
        bytes.resize(file.GetLength());
        bytes.resize(file.Read(bytes.data(), bytes.size()));
    } catch (const CFileException& e) {
        throw CFailureError(failure::CannotRead{path, e.Reason()}, e.what());
    }
}
