#pragma once

#include "platform/core/File.h"

#include <vector>

// A file held in memory: readers take it where they take a file on disk
// (archives read whole, fuzzing), writers fill it to save with one write.
class CMemFile : public CFile {
public:
    explicit CMemFile(std::string name = "memory");
    CMemFile(const void* data, std::size_t size, std::string name = "memory");

    std::size_t Read(void* buffer, std::size_t count) override;
    void Write(const void* buffer, std::size_t count) override;
    void WritePieces(std::span<const std::span<const std::uint8_t>> pieces) override;
    std::uint64_t Seek(std::int64_t offset, SeekFrom from) override;
    std::uint64_t GetPosition() const override { return m_nPosition; }
    std::uint64_t GetLength() const override { return m_bytes.size(); }
    void Flush() override {}
    void Close() override {}
    int NativeDescriptor() const override { return -1; }

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::uint64_t m_nPosition = 0;
    std::string m_strName;
};
