#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What a model operation could not do, with the names and numbers a message
// about it needs. The model builds no message texts: it reports every
// failure as a Failure, returned where the caller goes on (a bitmap that
// does not load, an archive that does not load or write) and thrown inside
// a CFailureError where the operation stops. Each program turns a Failure
// into its own text at its top level.
enum class FailureKind {
    CannotOpen,         // {file}
    CannotRead,         // {file, reason}
    CannotWrite,        // {file, reason}
    NotADocument,       // {file}: the header is not the console document's
    NotAnArchive,       // {file}: the identification is not the archive's
    Damaged,            // {file, what was wrong, byte offset}
    FieldTooLong,       // {field, length, limit}
    BitmapColorLayout,  // {the colour layout found}
    BitmapCompressed,   // {}
    BitmapNotLoaded,    // {name}: cannot be opened or read as a bitmap
    ArchiveBitmapBad,   // {entry name}: an archive bitmap that does not read
    WaveUnreadable,     // {name}: a wave file a build cannot read
};

struct Failure {
    FailureKind kind;
    std::vector<std::string> inserts;

    bool operator==(const Failure&) const = default;
};

// A Failure that ends the operation it happened in.
class CFailureError : public std::runtime_error {
public:
    explicit CFailureError(Failure failure, const std::string& what = {})
        : std::runtime_error(what.empty() ? "model failure" : what), m_failure(std::move(failure))
    {
    }

    const Failure& GetFailure() const { return m_failure; }

private:
    Failure m_failure;
};
