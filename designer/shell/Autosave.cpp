/*
 * Writes recovery copies of a changed project in the background. Changed arms the timer, RunOut or
 * WriteNow leads to Write, which gathers the document's bytes on the calling thread, and Post
 * queues them for the thread in Run. m_mutex guards the queue, the spare buffers and the two
 * flags; the generation counters and m_strCopy belong to the interface thread and are used without
 * it.
 */
#include "designer/shell/Autosave.h"

#include "platform/core/FileException.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/FramesTree.h"

#include <QtGlobal>

#include <algorithm>
#include <chrono>
#include <exception>
#include <span>

namespace designer {

namespace {

const QString kIntervalKey = QStringLiteral("Autosave/IntervalSeconds");
constexpr int kDefaultInterval = 60;

}  // namespace

CAutosave::CAutosave(CDesignerApp& app, CFramesTree& tree, std::string folder, QObject* parent)
    : QObject(parent), m_app(app), m_tree(tree), m_copies(std::move(folder))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] { RunOut(); });
    // Started last, when the members that Run uses are ready.
    m_writer = std::thread([this] { Run(); });
}

CAutosave::~CAutosave()
{
    {
        // Set under the lock, so that the writer cannot miss the wake between testing its
        // condition and going to sleep. Run empties the queue before it ends, so the join waits
        // for queued work.
        const std::lock_guard lock(m_mutex);
        m_bStopping = true;
    }
    m_wake.notify_one();
    m_writer.join();
}

int CAutosave::IntervalSeconds()
{
    bool ok = false;
    const int seconds = DesignerSettings().value(kIntervalKey, kDefaultInterval).toInt(&ok);
    // A value that is no number gives the default of 60; a negative one gives 0, which is off.
    return ok ? std::max(seconds, 0) : kDefaultInterval;
}

void CAutosave::SetIntervalSeconds(int seconds)
{
    DesignerSettings().setValue(kIntervalKey, std::max(seconds, 0));
}

void CAutosave::Changed()
{
    if (m_app.ChangeCount() <= 0) {
        // As saved: nothing is left to recover.
        m_timer.stop();
        RemoveCopy();
        return;
    }
    ++m_nGeneration;
    const int seconds = IntervalSeconds();
    // A running timer is not restarted. With 60 seconds set, changes at 0 and 50 seconds give one
    // copy at 60, so steady typing cannot put it off forever.
    if (seconds > 0 && !m_timer.isActive())
        m_timer.start(std::chrono::seconds(seconds));
}

void CAutosave::Discard()
{
    m_timer.stop();
    RemoveCopy();
}

void CAutosave::WriteNow()
{
    m_timer.stop();
    Write();
}

void CAutosave::RunOut()
{
    m_timer.stop();
    // The interval may have been turned off since the timer started.
    if (IntervalSeconds() > 0 && m_nGeneration != m_nWritten)
        Write();
}

void CAutosave::Write()
{
    if (m_app.ChangeCount() <= 0)
        return;
    Job job;
    job.owner = RecoveryOwner::Self(m_app.ProjectPath());
    job.copyPath = m_copies.CopyPathFor(job.owner);
    {
        const std::lock_guard lock(m_mutex);
        if (!m_spare.empty()) {
            job.pieces = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    if (!job.pieces)
        job.pieces = std::make_unique<CDocumentPieces>();
    // Nothing about the earlier copy has changed yet, so a failure here leaves it in place.
    try {
        job.pieces->Make(m_app.Settings(), m_tree.Frames());
    } catch (const std::exception& e) {
        // What the project cannot write, its save tells the user about.
        qWarning("autosave skipped: %s", e.what());
        const std::lock_guard lock(m_mutex);
        m_spare.push_back(std::move(job.pieces));
        return;
    }
    // A project saved as another file keeps one copy, under its new name.
    if (!m_strCopy.empty() && m_strCopy != job.copyPath)
        RemoveCopy();
    m_strCopy = job.copyPath;
    // Records what was handed over, not what has reached the disk.
    m_nWritten = m_nGeneration;
    Post(std::move(job));
}

void CAutosave::RemoveCopy()
{
    if (m_strCopy.empty())
        return;
    Job job;
    job.copyPath = m_strCopy;
    job.remove = true;
    m_strCopy.clear();
    // Counts the present state as dealt with, so RunOut writes nothing until the next change.
    m_nWritten = m_nGeneration;
    Post(std::move(job));
}

void CAutosave::Post(Job job)
{
    {
        const std::lock_guard lock(m_mutex);
        // A newer copy makes an older one that waits for the disk needless.
        if (!job.remove) {
            // Moving the pieces out leaves a null that marks the job for erasing below. Removals
            // stay: with a write of A and a removal of B waiting, a new write of A leaves the
            // removal of B, then the new write.
            for (Job& queued : m_jobs)
                if (!queued.remove && queued.copyPath == job.copyPath && queued.pieces)
                    m_spare.push_back(std::move(queued.pieces));
            std::erase_if(m_jobs, [&](const Job& queued) { return !queued.remove && !queued.pieces; });
        }
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void CAutosave::Wait()
{
    std::unique_lock lock(m_mutex);
    // An empty queue is not enough, as the job in hand has already left it.
    m_idle.wait(lock, [this] { return m_jobs.empty() && !m_bBusy; });
}

bool CAutosave::Writing()
{
    const std::lock_guard lock(m_mutex);
    return !m_jobs.empty() || m_bBusy;
}

void CAutosave::Run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_bStopping || !m_jobs.empty(); });
        // Tested instead of m_bStopping, so jobs still queued at shutdown are done first.
        if (m_jobs.empty())
            return;  // stopping, with everything done
        Job job = std::move(m_jobs.front());
        m_jobs.pop_front();
        // Set before the lock is released, or Wait could return while this job is being written.
        m_bBusy = true;
        // The disk is used without the lock, so Post does not wait for a slow write.
        lock.unlock();
        try {
            if (job.remove) {
                CRecoveryCopies::Remove(job.copyPath);
            } else {
                m_copies.Write(job.copyPath, job.owner, job.pieces->Pieces());
            }
        } catch (const CFileException& e) {
            // The project itself is untouched; the next change tries again.
            qWarning("recovery copy %s not written: %s", job.copyPath.c_str(), e.what());
        }
        lock.lock();
        if (job.pieces)
            m_spare.push_back(std::move(job.pieces));
        m_bBusy = false;
        if (m_jobs.empty())
            m_idle.notify_all();
    }
}

}  // namespace designer
