#include "platform/audio/WaveImage.h"

#include "platform/core/ByteOrder.h"
#include "platform/core/File.h"
#include "platform/core/FileException.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr std::size_t kRiffHeaderBytes = 12;  // "RIFF", size, "WAVE"
constexpr std::size_t kChunkHeaderBytes = 8;  // id, size

bool HasId(const std::uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

// Chunks are word-aligned: an odd-sized body is followed by a pad byte.
std::size_t Padded(std::size_t size)
{
    return size + (size & 1);
}

}  // namespace

bool CWaveImage::Load(const std::string& path)
{
    m_bytes.clear();
    std::vector<std::uint8_t> file;
    return ReadFile(path, file) && Parse(file);
}

bool CWaveImage::ReadFile(const std::string& path, std::vector<std::uint8_t>& file)
{
    try {
        CFile in;
        if (!in.Open(path, CFile::Mode::Read))
            return false;
        const std::uint64_t length = in.GetLength();
        if (length > kMaxFileBytes)
            return false;
        file.resize(std::size_t(length));
        file.resize(in.Read(file.data(), file.size()));
        return true;
    } catch (const CFileException&) {
        return false;  // a directory, an I/O error: not a file we can play
    }
}

bool CWaveImage::Parse(const std::vector<std::uint8_t>& file)
{
    m_bytes.clear();
    Chunk fmt, data;
    if (!FindChunks(file, fmt, data))
        return false;
    Rebuild(file, fmt, data);
    return true;
}

bool CWaveImage::FindChunks(const std::vector<std::uint8_t>& file, Chunk& fmt, Chunk& data)
{
    if (file.size() < kRiffHeaderBytes || !HasId(&file[0], "RIFF") || !HasId(&file[8], "WAVE"))
        return false;
    std::size_t pos = kRiffHeaderBytes;
    while (pos + kChunkHeaderBytes <= file.size() && !(fmt.found && data.found)) {
        const std::uint8_t* header = &file[pos];
        const std::size_t claimed = LoadLe32(header + 4);
        const std::size_t body = pos + kChunkHeaderBytes;
        const Chunk chunk{body, std::min(claimed, file.size() - body), true};
        if (HasId(header, "fmt ") && !fmt.found) {
            if (chunk.size < claimed)
                return false;  // the format cut short cannot be read
            fmt = chunk;
        } else if (HasId(header, "data") && !data.found) {
            data = chunk;
        }
        if (chunk.size < claimed)
            break;  // this chunk runs to the end of the file: nothing follows
        pos = body + Padded(claimed);
    }
    return fmt.found && data.found;
}

void CWaveImage::Rebuild(const std::vector<std::uint8_t>& file, const Chunk& fmt, const Chunk& data)
{
    const std::size_t riffSize =
        4 + kChunkHeaderBytes + Padded(fmt.size) + kChunkHeaderBytes + Padded(data.size);
    m_bytes.reserve(kChunkHeaderBytes + riffSize);
    AppendChunk("RIFF", nullptr, riffSize);
    m_bytes.insert(m_bytes.end(), {'W', 'A', 'V', 'E'});
    AppendChunk("fmt ", file.data() + fmt.offset, fmt.size);
    AppendChunk("data", file.data() + data.offset, data.size);
}

// Appends a chunk header and, when body is given, the body and its pad byte
// (the RIFF chunk has none: the chunks appended after it are its body).
void CWaveImage::AppendChunk(const char* id, const std::uint8_t* body, std::size_t size)
{
    std::uint8_t header[kChunkHeaderBytes];
    std::memcpy(header, id, 4);
    StoreLe32(header + 4, std::uint32_t(size));
    m_bytes.insert(m_bytes.end(), header, header + kChunkHeaderBytes);
    if (!body)
        return;
    m_bytes.insert(m_bytes.end(), body, body + size);
    if (size & 1)
        m_bytes.push_back(0);
}
