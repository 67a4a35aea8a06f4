#pragma once

#include <QTimer>

#include <string>
#include <vector>

namespace designer {

// The recent-files list of the File menu: at most four paths, the last
// opened or saved first, kept in the settings under "Recent File List".
class CRecentFiles {
public:
    static constexpr int kSize = 4;

    // Reads the list from the settings.
    CRecentFiles();
    // Stores a change not stored yet.
    ~CRecentFiles();
    CRecentFiles(const CRecentFiles&) = delete;
    CRecentFiles& operator=(const CRecentFiles&) = delete;

    const std::vector<std::string>& Paths() const { return m_paths; }
    // Puts path first (moving it there when listed already).
    void Add(const std::string& path);
    void Remove(const std::string& path);

private:
    void Store() const;

    std::vector<std::string> m_paths;
    // A change is written a moment later, not on the way to showing the
    // project that was opened (writing the settings waits for the disk).
    QTimer m_storeTimer;
};

}  // namespace designer
