#include "platform/core/FileException.h"

#include <cstring>

CFileException::CFileException(std::string fileName, std::string reason)
    : std::runtime_error(fileName + ": " + reason),
      m_strFileName(std::move(fileName)),
      m_strReason(std::move(reason))
{
}

CFileException CFileException::FromErrno(const std::string& fileName, int error)
{
    return CFileException(fileName, std::strerror(error));
}
