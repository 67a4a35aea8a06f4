#pragma once

#include "model/DocumentPieces.h"
#include "designer/shell/RecoveryCopies.h"

#include <QObject>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace designer {

class CDesignerApp;
class CFramesTree;

// Keeps a recovery copy of a project with unsaved changes: a change arms a
// timer of the autosave interval, and when it runs out the whole project
// goes into the recovery folder, as a save writes it but never over the
// project's file, and without touching the change count. The document's
// bytes are made on the interface thread (they are the project as it is
// then) and written to disk on a thread of its own, so typing never waits
// for the disk. A project back at its saved state, saved or closed has no
// copy.
class CAutosave : public QObject {
public:
    CAutosave(CDesignerApp& app, CFramesTree& tree, std::string folder, QObject* parent = nullptr);
    ~CAutosave() override;
    CAutosave(const CAutosave&) = delete;
    CAutosave& operator=(const CAutosave&) = delete;

    // "Autosave/IntervalSeconds" of the designer's settings: 60 unless set,
    // 0 for never.
    static int IntervalSeconds();
    static void SetIntervalSeconds(int seconds);

    // The change count moved.
    void Changed();
    // The project was closed without saving: its copy goes.
    void Discard();
    // What the timer does when the interval runs out: a copy, when the
    // interval is still on and the project changed since the last one.
    void RunOut();
    // Writes a copy now, whatever the interval (a project just recovered).
    void WriteNow();
    // Returns once everything handed to the writing thread is on disk.
    void Wait();
    // Something handed to the writing thread is not on disk yet.
    bool Writing();

    const CRecoveryCopies& Copies() const { return m_copies; }
    // The copy this designer keeps now; empty while it keeps none.
    const std::string& CopyPath() const { return m_strCopy; }
    bool Armed() const { return m_timer.isActive(); }
    // The interval the timer was armed with.
    std::chrono::milliseconds ArmedInterval() const { return m_timer.intervalAsDuration(); }

private:
    struct Job {
        std::string copyPath;
        RecoveryOwner owner;
        // The document's bytes, whose room goes back to m_spare once written.
        std::unique_ptr<CDocumentPieces> pieces;
        bool remove = false;  // the copy and its owner file go
    };
    void Write();
    void RemoveCopy();
    void Post(Job job);
    void Run();

    CDesignerApp& m_app;
    CFramesTree& m_tree;
    CRecoveryCopies m_copies;
    QTimer m_timer;
    // Moves at every change; the copy on disk shows m_nWritten.
    std::uint64_t m_nGeneration = 0;
    std::uint64_t m_nWritten = 0;
    std::string m_strCopy;

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    // Room for documents' bytes that no job holds: made once, used again,
    // so that a copy neither allocates nor copies a document's bytes.
    std::vector<std::unique_ptr<CDocumentPieces>> m_spare;
    bool m_bBusy = false;
    bool m_bStopping = false;
    std::thread m_writer;
};

}  // namespace designer
