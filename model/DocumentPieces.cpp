#include "model/DocumentPieces.h"

#include "model/ConsoleFrame.h"
#include "model/DocumentFormat.h"
#include "imaging/HelperThreads.h"

#include <atomic>
#include <exception>
#include <thread>

std::vector<CDocumentPieces::Cut> CDocumentPieces::Cuts(const std::vector<CConsoleFrame*>& frames,
                                                        std::size_t objectsPerPiece)
{
    std::vector<Cut> cuts{{0, 0}};
    std::size_t inPiece = 0;
    for (std::size_t f = 0; f < frames.size(); ++f) {
        const std::size_t count = std::size_t(frames[f]->GetObjectCount());
        for (std::size_t o = 0; o < count;) {
            const std::size_t taken = std::min(count - o, objectsPerPiece - inPiece);
            o += taken;
            inPiece += taken;
            if (inPiece == objectsPerPiece) {
                // A piece ending with a frame's last object: the next one
                // starts at the next frame's head.
                cuts.push_back(o == count ? Cut{f + 1, 0} : Cut{f, o});
                inPiece = 0;
            }
        }
    }
    // No empty piece at the end (the end record goes with the last one).
    if (cuts.size() > 1 && inPiece == 0 && cuts.back() == Cut{frames.size(), 0})
        cuts.pop_back();
    return cuts;
}

namespace {

// The frames' records from one cut to the next.
void WriteRange(CRecordWriter& out, const std::vector<CConsoleFrame*>& frames, CDocumentPieces::Cut from,
                CDocumentPieces::Cut to)
{
    for (std::size_t f = from.frame; f < frames.size() && (f < to.frame || (f == to.frame && to.object > 0)); ++f) {
        const std::size_t first = f == from.frame ? from.object : 0;
        const std::size_t last = f == to.frame ? to.object : std::size_t(frames[f]->GetObjectCount());
        if (first == 0)
            frames[f]->WriteHead(out);
        frames[f]->WriteObjects(out, first, last);
    }
}

}  // namespace

void CDocumentPieces::Make(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames,
                           const Sink& write, const CProjectPaths* paths)
{
    m_pPaths = paths;
    const std::vector<Cut> cuts = Cuts(frames, kObjectsPerPiece);
    if (cuts.size() < 2) {
        MakeAlone(settings, frames);
        if (write)
            write(m_pieces);
        return;
    }
    const std::size_t count = cuts.size();
    m_writers.resize(count);
    m_pieces.assign(count, {});
    std::vector<std::exception_ptr> failures(count);
    std::vector<std::atomic<bool>> made(count);
    std::atomic<bool> failed{false};
    // Pieces handed to write, and its failure: this thread's alone.
    std::size_t handed = 0;
    std::exception_ptr writeFailure;
    const auto handMade = [&] {
        std::size_t end = handed;
        while (end < count && made[end].load(std::memory_order_acquire))
            ++end;
        if (end == handed || failed.load(std::memory_order_relaxed))
            return;
        try {
            write(std::span(m_pieces).subspan(handed, end - handed));
            handed = end;
        } catch (...) {
            writeFailure = std::current_exception();
            failed = true;
        }
    };
    const std::thread::id caller = std::this_thread::get_id();
    CHelperThreads::Shared().Run(count, [&](std::size_t piece) {
        // Nothing may leave a piece on a helper: a failure is kept, and the
        // document is then made again on this thread, which raises it where
        // it arises in the whole document.
        if (!failed.load(std::memory_order_relaxed)) {
            try {
                CRecordWriter& out = m_writers[piece].out;
                out.Clear(CDocumentFormat::kKeptBufferSize);
                out.StorePaths(m_pPaths);
                out.Reserve(256 + kObjectsPerPiece * 128);
                if (piece == 0)
                    CDocumentFormat::WriteStart(out, settings, frames.size());
                WriteRange(out, frames, cuts[piece], piece + 1 < count ? cuts[piece + 1] : Cut{frames.size(), 0});
                if (piece + 1 == count)
                    CDocumentFormat::WriteEnd(out, settings);
                m_pieces[piece] = out.View();
            } catch (...) {
                failures[piece] = std::current_exception();
                failed = true;
            }
        }
        made[piece].store(true, std::memory_order_release);
        // Between its own pieces this thread writes those made so far.
        if (write && std::this_thread::get_id() == caller)
            handMade();
    });
    if (writeFailure)
        std::rethrow_exception(writeFailure);
    if (failed) {
        std::size_t already = 0;
        for (std::size_t piece = 0; piece < handed; ++piece)
            already += m_pieces[piece].size();
        MakeAlone(settings, frames);
        // Made whole this time (a shortage of memory that passed): the rest.
        if (write)
            write(std::vector{m_pieces[0].subspan(already)});
        return;
    }
    if (write)
        handMade();
    if (writeFailure)
        std::rethrow_exception(writeFailure);
}

void CDocumentPieces::MakeAlone(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames)
{
    m_pieces.clear();
    m_writers.resize(1);
    CRecordWriter& out = m_writers[0].out;
    out.Clear(CDocumentFormat::kKeptBufferSize);
    out.StorePaths(m_pPaths);
    CDocumentFormat::WriteRecords(out, settings, frames);
    m_pieces.push_back(out.View());
}
