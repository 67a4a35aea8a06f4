#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What a model operation could not do, with the names and numbers a message
// about it needs. The model and the imaging below it build no message
// texts: they report every failure as a Failure, returned where the caller
// goes on (a bitmap that does not load, an archive that does not load or
// write) and thrown inside a CFailureError where the operation stops. Each
// program turns a Failure into its own text at its top level. It lives
// here, beside the file layer, because imaging reports bitmaps with it
// and model includes imaging, not the other way round.
//
// Every kind about a file has that file as its first insert; a reader of
// bytes that knows no file leaves it empty and the operation that opened
// the file names it.
enum class FailureKind {
    CannotOpen,         // {file}
    CannotRead,         // {file, reason}
    CannotWrite,        // {file, reason}
    NotADocument,       // {file}: the header is not the console document's
    NotAnArchive,       // {file}: the identification is not the archive's
    Damaged,            // {file, what was wrong, byte offset}
    FieldTooLong,       // {file being written, field, length, limit}
    BitmapColorLayout,  // {bits per pixel found}: not 8
    BitmapCompressed,   // {}
    BitmapNotLoaded,    // {name[, reason]}: cannot be opened or read as a bitmap
    ArchiveBitmapBad,   // {entry name}: an archive bitmap that does not read
    WaveUnreadable,     // {name, reason}: a sound a build cannot read or play; the
                        // reason is the system's, or empty for a file that is no such wave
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

protected:
    // For the model's own errors, which name their file once it is known.
    Failure& EditFailure() { return m_failure; }

private:
    Failure m_failure;
};
