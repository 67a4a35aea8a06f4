#pragma once

#include "model/Failure.h"

#include <cstdint>
#include <string>

// A file whose contents cannot be what the format says: an unknown record
// type, a string longer than its limit, an early end, an entry outside the
// file. Its Failure is Damaged with what was wrong and where; the file is
// named by the operation that opened it (SetFile).
class CFormatError : public CFailureError {
public:
    CFormatError(const std::string& what, std::uint64_t offset)
        : CFailureError(failure::Damaged{std::string(), what, offset}, what + " at byte " + std::to_string(offset)),
          m_nOffset(offset)
    {
    }

    std::uint64_t Offset() const { return m_nOffset; }

    // The file the bytes came from, once the caller knows it: every
    // failure of this family names one. A named file stays.
    void SetFile(const std::string& file)
    {
        std::string* named = FileOf(EditFailure());
        if (named && named->empty())
            *named = file;
    }

protected:
    // For the other failures of the family: failure's file is empty until
    // SetFile, what says it all.
    CFormatError(Failure failure, const std::string& what, std::uint64_t offset)
        : CFailureError(std::move(failure), what), m_nOffset(offset)
    {
    }

private:
    std::uint64_t m_nOffset;
};
