#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

// A file opened by name, unbuffered. Every failure of the system raises a
// CFileException; reading at the end of the file is not a failure and just
// returns fewer bytes. Derived classes (memory files, the safe writer) keep
// the same interface so that readers and writers take any of them.
class CFile {
public:
    // CreateNew refuses a path that exists (EEXIST): nothing is ever written over.
    enum class Mode { Read, CreateReplace, CreateNew };
    enum class SeekFrom { Begin, Current, End };

    CFile() = default;
    CFile(const std::string& path, Mode mode);
    virtual ~CFile();

    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Opens the file; false (nothing thrown) when it cannot be opened.
    bool Open(const std::string& path, Mode mode);

    // Reads up to count bytes; returns how many came (fewer only at the end).
    virtual std::size_t Read(void* buffer, std::size_t count);
    virtual void Write(const void* buffer, std::size_t count);
    // Writes the pieces one after the other, as one write of their bytes
    // (the system's gathered write on a file on disk: one call for all of
    // them, so the file's times and size are brought up to date once).
    virtual void WritePieces(std::span<const std::span<const std::uint8_t>> pieces);
    virtual std::uint64_t Seek(std::int64_t offset, SeekFrom from);
    virtual std::uint64_t GetPosition() const;
    virtual std::uint64_t GetLength() const;
    virtual void Flush();
    virtual void Close();

    // Copies length bytes from offset of this file to the end of
    // destination; fewer only when this file ends first. Between two files
    // on disk the system copies them itself, without passing them through
    // memory. Returns how many bytes were copied.
    virtual std::uint64_t CopyTo(CFile& destination, std::uint64_t offset, std::uint64_t length);
    // The system's descriptor of the open file, or -1 for files that have
    // none (memory files).
    virtual int NativeDescriptor() const { return m_fd; }

    bool IsOpen() const { return m_fd >= 0; }
    const std::string& GetFilePath() const { return m_strPath; }
    // Takes over an open descriptor (for files opened in special ways).
    void Attach(int fd, std::string path);

protected:
    int Descriptor() const { return m_fd; }
    [[noreturn]] void ThrowErrno() const;
    void RequireOpen() const;

private:
    int m_fd = -1;
    std::string m_strPath;
};
