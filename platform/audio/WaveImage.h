#pragma once

#include "platform/core/SoundOutput.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A wave file read into memory and rebuilt as a plain RIFF/WAVE image (the
// fmt chunk, then the data chunk, every size true) for SDL's wave loader.
//
// SDL's loader trusts the sizes a file states: a data chunk that claims 3 GB
// makes it allocate 3 GB whatever the file holds. So the chunks are walked
// here first, bounded by the file's real length, and SDL only ever sees sizes
// that are backed by bytes.
//
// What counts as a wave here: "RIFF" and "WAVE" at the start, then a whole fmt
// chunk and a data chunk, in any order, with any other chunks around them.
// The RIFF size is not trusted (files in the wild get it wrong both ways): the
// file's length bounds the walk. A data chunk that runs past the end of the
// file (a file cut short) keeps the samples that are there; whether the format
// itself can be played is for SDL to say.
class CWaveImage {
public:
    // A larger file is refused unread rather than held in memory twice,
    // here and in SDL's buffer.
    static constexpr std::uint64_t kMaxFileBytes = CSoundOutput::kMaxWaveBytes;

    // Reads and rebuilds the file; false (nothing thrown) when it cannot be
    // read or is not a wave as described above.
    bool Load(const std::string& path);
    // Rebuilds from the bytes of a file already in memory.
    bool Parse(const std::vector<std::uint8_t>& file);

    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    struct Chunk {
        std::size_t offset = 0;  // of the body, in the file
        std::size_t size = 0;    // the bytes present, never more than the file holds
        bool found = false;
    };

    static bool ReadFile(const std::string& path, std::vector<std::uint8_t>& file);
    static bool FindChunks(const std::vector<std::uint8_t>& file, Chunk& fmt, Chunk& data);
    void Rebuild(const std::vector<std::uint8_t>& file, const Chunk& fmt, const Chunk& data);
    void AppendChunk(const char* id, const std::uint8_t* body, std::size_t size);

    std::vector<std::uint8_t> m_bytes;
};
