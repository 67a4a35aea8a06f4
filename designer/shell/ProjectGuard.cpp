/*
 * Decides around each open, reload and save of a project whether it may go on, using a lock file
 * beside the project and a snapshot of the project file. Each action has two halves: a Prepare
 * call does the checks and keeps what it took in pending members, then Opened or Saved makes that
 * the current state, while OpenAbandoned or SaveFailed drops it. m_bAsking is set while a question
 * is up, so that AsksToReload called meanwhile puts up no second box.
 */
#include "designer/shell/ProjectGuard.h"

#include "platform/core/MessageBox.h"
#include "resources/StringTables.h"

namespace designer {

MessageAnswer CProjectGuard::Ask(const std::string& text, MessageButtons buttons) const
{
    return ShowMessage(m_boxes, text, DesignerStrings().Text(strings::designer::kDesignerName), buttons);
}

bool CProjectGuard::PrepareOpen(const std::string& path)
{
    OpenAbandoned();
    // Opened again by this designer: its own lock stays.
    if (CProjectLock::PathFor(path) != m_lock.Path()) {
        CProjectLock::Holder holder;
        // Only Held leads to a question. Unwritable goes on with no lock and without read-only, so
        // a project in a folder that takes no lock file still opens.
        if (m_pending.Acquire(path, &holder) == CProjectLock::Result::Held) {
            m_bAsking = true;
            const MessageAnswer answer = Ask(DesignerStrings().Format(strings::designer::kOpenInOtherDesignerQuestion,
                                                                      {path, holder.pid, holder.host}),
                                             MessageButtons::YesNo);
            m_bAsking = false;
            if (answer != MessageAnswer::Yes)
                return false;
            m_bPendingReadOnly = true;
        }
    } else {
        m_bPendingReadOnly = m_bReadOnly;
    }
    // Taken before the file is read: a change made while it is read shows.
    m_pendingSnapshot = CFileSnapshot::Take(path);
    return true;
}

void CProjectGuard::Opened(const std::string& path)
{
    // Moving in the new lock releases the old one. When the path differs but m_pending holds
    // nothing (read-only, or no lock could be written), the move leaves m_lock empty, so the
    // former project does not stay locked.
    if (m_pending.Holds() || CProjectLock::PathFor(path) != m_lock.Path())
        m_lock = std::move(m_pending);
    m_strPath = path;
    m_bReadOnly = m_bPendingReadOnly;
    m_snapshot = m_pendingSnapshot;
    m_offered.reset();
    m_bPendingReadOnly = false;
    m_pendingSnapshot.reset();
}

void CProjectGuard::OpenAbandoned()
{
    m_pending.Release();
    m_bPendingReadOnly = false;
    m_pendingSnapshot.reset();
}

void CProjectGuard::PrepareReload(const std::string& path)
{
    OpenAbandoned();
    m_bPendingReadOnly = m_bReadOnly;
    m_pendingSnapshot = CFileSnapshot::Take(path);
}

void CProjectGuard::Closed()
{
    OpenAbandoned();
    m_pendingSave.Release();
    m_lock.Release();
    m_strPath.clear();
    m_bReadOnly = false;
    m_snapshot.reset();
    m_offered.reset();
}

bool CProjectGuard::PrepareSave(const std::string& path)
{
    m_pendingSave.Release();
    // A project opened read-only has no lock, so its own path gets here too: it is refused while
    // the other designer holds the lock and can be saved once that is gone.
    if (CProjectLock::PathFor(path) != m_lock.Path()) {
        CProjectLock::Holder holder;
        if (m_pendingSave.Acquire(path, &holder) == CProjectLock::Result::Held) {
            m_bAsking = true;
            Ask(DesignerStrings().Format(strings::designer::kOpenInOtherDesignerSaveAs,
                                         {path, holder.pid, holder.host}),
                MessageButtons::Ok);
            m_bAsking = false;
            return false;
        }
    }
    if (path == m_strPath && ChangedOnDisk(path)) {
        m_bAsking = true;
        const MessageAnswer answer =
            Ask(DesignerStrings().Format(strings::designer::kChangedSinceOpenedQuestion, {path}),
                MessageButtons::YesNoDefaultNo);
        m_bAsking = false;
        if (answer != MessageAnswer::Yes) {
            m_pendingSave.Release();
            return false;
        }
    }
    return true;
}

void CProjectGuard::Saved(const std::string& path)
{
    // A new path takes its lock along; the old one goes.
    if (m_pendingSave.Holds() || CProjectLock::PathFor(path) != m_lock.Path())
        m_lock = std::move(m_pendingSave);
    m_strPath = path;
    m_bReadOnly = false;
    // Taken anew after the write: against the old snapshot the designer's own save would look like
    // a change by another program.
    m_snapshot = CFileSnapshot::Take(path);
    m_offered.reset();
}

void CProjectGuard::SaveFailed()
{
    m_pendingSave.Release();
}

bool CProjectGuard::AsksToReload(const std::string& path)
{
    if (m_bAsking || path.empty() || path != m_strPath)
        return false;
    const std::optional<CFileSnapshot> now = CFileSnapshot::Take(path);
    if (!now || now == m_snapshot || now == m_offered)
        return false;
    // Noted before the question, so a No counts as offered too; Opened, Saved and Closed clear it.
    m_offered = now;
    m_bAsking = true;
    const MessageAnswer answer =
        Ask(DesignerStrings().Format(strings::designer::kChangedReloadQuestion, {path}), MessageButtons::YesNo);
    m_bAsking = false;
    return answer == MessageAnswer::Yes;
}

bool CProjectGuard::ChangedOnDisk(const std::string& path) const
{
    // A file that is gone loses nothing by being written again.
    const std::optional<CFileSnapshot> now = CFileSnapshot::Take(path);
    return now && now != m_snapshot;
}

}  // namespace designer
