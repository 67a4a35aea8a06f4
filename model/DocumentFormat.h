#pragma once

#include "model/FormatError.h"
#include "model/PageAligned.h"
#include "model/RecordTooLong.h"
#include "platform/core/SafeFileWriter.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CConsole;
class CConsoleFrame;
class CProjectPaths;
class CRecordWriter;
class CResourceResolver;
struct ConsoleSettings;

// A file whose header is not the console document's: NotADocument {file}.
class CHeaderMismatch : public CFormatError {
public:
    CHeaderMismatch() : CFormatError(failure::NotADocument{}, "not a console document", 0) {}
};

// The console document: the designer's project file and the runtime's
// data file are the same bytes.
class CDocumentFormat {
public:
    static constexpr int kHeaderSize = 256;
    // The largest document read: far above any real console.
    static constexpr std::uint64_t kMaxDocumentSize = 256ull << 20;
    // The most room a thread keeps for reading between documents.
    static constexpr std::size_t kKeptBufferSize = 4u << 20;

    // What a document begins with, then zeros up to kHeaderSize. The format
    // has no version field: this text alone tells a document, so it belongs
    // to the format and is never translated with the programs' texts.
    static constexpr std::string_view kHeaderText = "Ombrix Developer Document. Version *1.0*.";
    static_assert(kHeaderText.size() < kHeaderSize, "the text ends in a zero within the header");
    static constexpr std::string_view HeaderText() { return kHeaderText; }

    // A project's document is written and read with its CProjectPaths: the
    // files it names are stored relative to its folder and read back as
    // absolute paths. Without one (the runtime's data file, a recovery
    // copy) names are stored and read as they are held.
    //
    // The whole document. Raises CRecordTooLong for a string longer than
    // its field holds, its file not named.
    static std::vector<std::uint8_t> Serialize(const ConsoleSettings& settings,
                                               const std::vector<CConsoleFrame*>& frames,
                                               const CProjectPaths* paths = nullptr);
    // Writes the document to path so that a failure leaves the file that
    // was there as it was. Raises CRecordTooLong naming path (the file
    // stays as it was and no temporary file is left) and CFailureError
    // CannotWrite {path, reason}. backup and readOnly as CSafeFileWriter
    // takes them.
    static void Write(const std::string& path, const ConsoleSettings& settings,
                      const std::vector<CConsoleFrame*>& frames,
                      CSafeFileWriter::Backup backup = CSafeFileWriter::Backup::None,
                      CSafeFileWriter::ReadOnly readOnly = CSafeFileWriter::ReadOnly::Replace,
                      const CProjectPaths* paths = nullptr);

    // Reads a whole document, resolving its bitmaps through resolver.
    // Raises CHeaderMismatch, CFormatError for a damaged file (nothing of
    // it is kept); Parse names no file, Read names path. Read also raises
    // what ReadBytes does.
    static std::unique_ptr<CConsole> Parse(std::vector<std::uint8_t> bytes, CResourceResolver& resolver,
                                           const CProjectPaths* paths = nullptr);
    static std::unique_ptr<CConsole> Read(const std::string& path, CResourceResolver& resolver,
                                          const CProjectPaths* paths = nullptr);
    // The whole file at path, in one read. Raises CFailureError CannotOpen
    // {path} or CannotRead {path, reason}, and CFormatError (naming path)
    // for a file larger than any document.
    static std::vector<std::uint8_t> ReadBytes(const std::string& path);
    // The same into room of the caller's, which is not filled with zeros
    // before the read fills it: for a document of a million objects, a
    // hundred megabytes of zeros took a third of the read.
    using ReadBuffer = std::vector<std::uint8_t, PageAligned<std::uint8_t>>;
    static void ReadBytes(const std::string& path, ReadBuffer& bytes);

private:
    friend class CDocumentPieces;  // makes a save's bytes
    // Every record of the document, appended to out.
    static void WriteRecords(CRecordWriter& out, const ConsoleSettings& settings,
                             const std::vector<CConsoleFrame*>& frames);
    // What comes before the frames' records (the header, the settings and
    // the frame count) and after them.
    static void WriteStart(CRecordWriter& out, const ConsoleSettings& settings, std::size_t frames);
    static void WriteEnd(CRecordWriter& out, const ConsoleSettings& settings);
    static std::unique_ptr<CConsole> ParseSpan(std::span<const std::uint8_t> bytes, CResourceResolver& resolver,
                                               const CProjectPaths* paths);
    // ReadBytes into bytes (a vector of bytes), whose room is used again.
    template <typename Bytes>
    static void ReadInto(const std::string& path, Bytes& bytes);
};
