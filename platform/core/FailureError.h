#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>

// What a model operation could not do, with the names and numbers a message
// about it needs. The model and the imaging below it build no message
// texts: they report every failure as a Failure, returned where the caller
// goes on (a bitmap that does not load, an archive that does not load or
// write) and thrown inside a CFailureError where the operation stops. Each
// program turns a Failure into its own text at its top level, with one
// case per kind, so that the compiler sees every kind told. It lives
// here, beside the file layer, because imaging reports bitmaps with it
// and model includes imaging, not the other way round. The designer's own
// file work (its starter projects, disc images) reports with it too, so
// that an error of a lower layer reaches the shell and omtool as one of
// these.
//
// A reader of bytes that knows no file leaves the file empty and the
// operation that opened the file names it (FileOf).
//
// The kinds by name, for callers that only tell them apart (KindOf); the
// fields are those of the struct of the same name below.
enum class FailureKind {
    CannotOpen,
    CannotRead,
    CannotWrite,
    NotADocument,
    NotAnArchive,
    Damaged,
    FieldTooLong,
    BitmapColorLayout,
    BitmapCompressed,
    BitmapNotLoaded,
    ArchiveBitmapBad,
    WaveUnreadable,
    StarterNotWritten,
    DiscImageNotWritten,
};

namespace failure {

struct CannotOpen {
    static constexpr FailureKind kKind = FailureKind::CannotOpen;
    std::string file;
    bool operator==(const CannotOpen&) const = default;
};

struct CannotRead {
    static constexpr FailureKind kKind = FailureKind::CannotRead;
    std::string file;
    std::string reason = {};  // the system's
    bool operator==(const CannotRead&) const = default;
};

struct CannotWrite {
    static constexpr FailureKind kKind = FailureKind::CannotWrite;
    std::string file;
    std::string reason = {};  // the system's, or empty when none was given
    bool operator==(const CannotWrite&) const = default;
};

// The header is not the console document's.
struct NotADocument {
    static constexpr FailureKind kKind = FailureKind::NotADocument;
    std::string file;
    bool operator==(const NotADocument&) const = default;
};

// The identification is not the archive's.
struct NotAnArchive {
    static constexpr FailureKind kKind = FailureKind::NotAnArchive;
    std::string file;
    bool operator==(const NotAnArchive&) const = default;
};

struct Damaged {
    static constexpr FailureKind kKind = FailureKind::Damaged;
    std::string file;
    std::string what;  // what was wrong
    std::uint64_t offset = 0;
    bool operator==(const Damaged&) const = default;
};

// A string longer than its field allows, refused by a writer.
struct FieldTooLong {
    static constexpr FailureKind kKind = FailureKind::FieldTooLong;
    std::string file;  // the one being written
    std::string field;
    std::size_t length = 0;
    std::int64_t limit = 0;
    bool operator==(const FieldTooLong&) const = default;
};

// A bitmap of other than 8 bits per pixel.
struct BitmapColorLayout {
    static constexpr FailureKind kKind = FailureKind::BitmapColorLayout;
    int bitsPerPixel = 0;
    bool operator==(const BitmapColorLayout&) const = default;
};

struct BitmapCompressed {
    static constexpr FailureKind kKind = FailureKind::BitmapCompressed;
    bool operator==(const BitmapCompressed&) const = default;
};

// A bitmap that cannot be opened or read as one.
struct BitmapNotLoaded {
    static constexpr FailureKind kKind = FailureKind::BitmapNotLoaded;
    std::string file;
    std::string reason = {};  // empty when there is no more to say
    bool operator==(const BitmapNotLoaded&) const = default;
};

// An archive's bitmap entry that does not read.
struct ArchiveBitmapBad {
    static constexpr FailureKind kKind = FailureKind::ArchiveBitmapBad;
    std::string entry;
    bool operator==(const ArchiveBitmapBad&) const = default;
};

// A sound a build cannot read or play.
struct WaveUnreadable {
    static constexpr FailureKind kKind = FailureKind::WaveUnreadable;
    std::string file;
    std::string reason = {};  // the system's, or empty for a file that is no such wave
    bool operator==(const WaveUnreadable&) const = default;
};

// A file of a starter project (the sample, a template) that could not be
// written.
struct StarterNotWritten {
    static constexpr FailureKind kKind = FailureKind::StarterNotWritten;
    std::string file;
    std::string reason;
    bool operator==(const StarterNotWritten&) const = default;
};

struct DiscImageNotWritten {
    static constexpr FailureKind kKind = FailureKind::DiscImageNotWritten;
    std::string image;
    std::string reason;  // what went wrong, the tool's or the system's words
    bool operator==(const DiscImageNotWritten&) const = default;
};

}  // namespace failure

using Failure = std::variant<failure::CannotOpen, failure::CannotRead, failure::CannotWrite, failure::NotADocument,
                             failure::NotAnArchive, failure::Damaged, failure::FieldTooLong,
                             failure::BitmapColorLayout, failure::BitmapCompressed, failure::BitmapNotLoaded,
                             failure::ArchiveBitmapBad, failure::WaveUnreadable, failure::StarterNotWritten,
                             failure::DiscImageNotWritten>;

inline FailureKind KindOf(const Failure& failure)
{
    return std::visit([](const auto& kind) { return kind.kKind; }, failure);
}

// The file a failure is about, or null for a kind about none.
inline const std::string* FileOf(const Failure& failure)
{
    return std::visit(
        [](const auto& kind) -> const std::string* {
            if constexpr (requires { kind.file; })
                return &kind.file;
            else
                return nullptr;
        },
        failure);
}

inline std::string* FileOf(Failure& failure)
{
    return const_cast<std::string*>(FileOf(std::as_const(failure)));
}

// A Failure that ends the operation it happened in.
class CFailureError : public std::runtime_error {
public:
    explicit CFailureError(Failure failure, const std::string& what = {})
        : std::runtime_error(what.empty() ? "model failure" : what), m_failure(std::move(failure))
    {
    }

    const Failure& GetFailure() const { return m_failure; }

protected:
    // For the model's own errors, which name their file once it is known.
    Failure& EditFailure() { return m_failure; }

private:
    Failure m_failure;
};
