#pragma once

#include "model/RecordWriter.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class CConsoleFrame;
class CProjectPaths;
struct ConsoleSettings;

// A document's bytes for a save, made in pieces of about a thousand objects
// each, on the helper threads as well as the saving thread when there are
// two pieces or more. A save comes after the user has been away from the
// objects for a while: reading them back from memory, not the caches, is
// most of the time a save adds to the disk's, and several cores wait for
// memory side by side. The saving thread writes the pieces made so far
// between its own, so that the first ones are being written while the
// last are made. The pieces' room is kept for the next save.
class CDocumentPieces {
public:
    // Takes the next pieces in order.
    using Sink = std::function<void(std::span<const std::span<const std::uint8_t>>)>;

    // The whole document, as CDocumentFormat::Serialize makes it, in
    // pieces, each handed to write (on this thread) once it and every one
    // before it are made. Raises what Serialize raises, with the same
    // offset, or what write raises; what was handed to write is then not
    // a whole document. paths (when given) stores the files named as a
    // project's document does.
    void Make(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames, const Sink& write = {},
              const CProjectPaths* paths = nullptr);
    // The bytes made, in order: valid until the next Make.
    const std::vector<std::span<const std::uint8_t>>& Pieces() const { return m_pieces; }

    // Objects in a piece: tens of kilobytes, long enough that sharing one
    // costs little against its work, and enough pieces in a large
    // document for every thread.
    static constexpr std::size_t kObjectsPerPiece = 1024;

    // Where a piece starts: at a frame's head (object 0) or at one of its
    // objects. The end is {frames.size(), 0}.
    struct Cut {
        std::size_t frame = 0;
        std::size_t object = 0;
        bool operator==(const Cut&) const = default;
    };
    // The pieces' starts for frames, a piece every objectsPerPiece objects.
    static std::vector<Cut> Cuts(const std::vector<CConsoleFrame*>& frames, std::size_t objectsPerPiece);

private:
    void MakeAlone(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames);

    // A piece's writer on cache lines of its own: its size changes at every
    // record, on the thread that makes the piece.
    struct alignas(64) Writer {
        CRecordWriter out;
    };
    std::vector<Writer> m_writers;
    std::vector<std::span<const std::uint8_t>> m_pieces;
    const CProjectPaths* m_pPaths = nullptr;  // during a Make
};
