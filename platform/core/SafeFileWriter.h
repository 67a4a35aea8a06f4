#pragma once

#include "File.h"

// Writes a file so that a failure never destroys the one it replaces: the
// bytes go to a temporary file in the same folder, and only Commit() flushes
// it to disk and renames it over the target. Destroyed without a commit, it
// removes the temporary file and leaves the target as it was.
class CSafeFileWriter : public CFile {
public:
    explicit CSafeFileWriter(const std::string& targetPath);
    ~CSafeFileWriter() override;

    void Commit();

    const std::string& TargetPath() const { return m_strTarget; }

private:
    void Discard() noexcept;

    std::string m_strTarget;
    std::string m_strTemp;
    bool m_bCommitted = false;
};
