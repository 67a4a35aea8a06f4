#pragma once

#include "designer/shell/FileSnapshot.h"
#include "designer/shell/ProjectLock.h"

#include "platform/core/MessageBox.h"

#include <optional>
#include <string>

class CMessageBox;

namespace designer {

// Keeps two designers, or a designer and another program, from writing
// over each other's project: it holds the open project's lock, asks
// before a project another designer has open is opened (read-only then),
// and notices when the project file was written by someone else.
class CProjectGuard {
public:
    // boxes asks the questions and must outlive the guard.
    explicit CProjectGuard(CMessageBox& boxes) : m_boxes(boxes) {}

    // Before path is read: takes its lock, or asks whether to open it
    // read-only where another designer holds it. False when the user
    // declines: nothing changed.
    bool PrepareOpen(const std::string& path);
    // The project at path was read, or could not be (or was not, after
    // all): the lock taken for it stays or goes.
    void Opened(const std::string& path);
    void OpenAbandoned();
    // Before the open project is read again from its file: its lock and
    // read-only state stay.
    void PrepareReload(const std::string& path);
    // The project went: its lock goes.
    void Closed();

    // Opened where another designer holds the lock: saves need a new name.
    bool IsReadOnly() const { return m_bReadOnly; }

    // Before the project is written to path: asks whether to write over a
    // file another program changed (No keeps it), refuses a path another
    // designer has open (said), and takes the lock of a new path. False:
    // write nothing.
    bool PrepareSave(const std::string& path);
    void Saved(const std::string& path);
    void SaveFailed();

    // When the designer comes back to the front with nothing unsaved: true
    // when the project file was changed on disk and the user wants it read
    // again. Each state of the file is offered once.
    bool AsksToReload(const std::string& path);

private:
    bool ChangedOnDisk(const std::string& path) const;
    MessageAnswer Ask(const std::string& text, MessageButtons buttons) const;

    CMessageBox& m_boxes;
    CProjectLock m_lock;
    // Taken for a project being opened, and for a new path being saved to:
    // apart, since the open of one may save the other first.
    CProjectLock m_pending;
    CProjectLock m_pendingSave;
    bool m_bPendingReadOnly = false;
    std::string m_strPath;
    bool m_bReadOnly = false;
    std::optional<CFileSnapshot> m_snapshot;
    std::optional<CFileSnapshot> m_pendingSnapshot;
    std::optional<CFileSnapshot> m_offered;
    bool m_bAsking = false;
};

}  // namespace designer
