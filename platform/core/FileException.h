#pragma once

#include <stdexcept>
#include <string>

// A failed file operation: carries the file's name and the system's reason,
// so that the top of each file operation can report which file failed.
// The model and the starter projects tell it as a Failure (CannotRead,
// CannotWrite, StarterNotWritten ...) where it leaves them, the build as
// a BuildFailure of its step.
class CFileException : public std::runtime_error {
public:
    CFileException(std::string fileName, std::string reason);

    const std::string& FileName() const { return m_strFileName; }
    const std::string& Reason() const { return m_strReason; }

    // Builds the exception from the current errno.
    static CFileException FromErrno(const std::string& fileName, int error);

private:
    std::string m_strFileName;
    std::string m_strReason;
};
