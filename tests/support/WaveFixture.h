#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Wave files made in the tests: a RIFF/WAVE file with a 16-byte fmt chunk
// and the samples given. With format tag 1 (PCM) it plays; another tag
// makes a file of the right shape that no player takes.
inline std::vector<std::uint8_t> WaveFile(const std::vector<std::uint8_t>& samples, std::uint16_t formatTag = 1)
{
    std::vector<std::uint8_t> w(44 + samples.size());
    const auto le32 = [&w](std::size_t at, std::uint32_t v) {
        for (std::size_t i = 0; i < 4; ++i)
            w[at + i] = std::uint8_t(v >> (8 * i));
    };
    std::memcpy(&w[0], "RIFF", 4);
    le32(4, std::uint32_t(4 + 8 + 16 + 8 + samples.size()));
    std::memcpy(&w[8], "WAVEfmt ", 8);
    le32(16, 16);
    // One channel of 8-bit samples at 11025 Hz.
    const std::uint8_t fmt[16] = {std::uint8_t(formatTag), std::uint8_t(formatTag >> 8), 1, 0, 0x11, 0x2B, 0, 0,
                                  0x11, 0x2B, 0, 0, 1, 0, 8, 0};
    std::memcpy(&w[20], fmt, sizeof fmt);
    std::memcpy(&w[36], "data", 4);
    le32(40, std::uint32_t(samples.size()));
    if (!samples.empty())
        std::memcpy(&w[44], samples.data(), samples.size());
    return w;
}

// A playable wave of size bytes in all (at least 44), its samples made
// from seed so that two waves differ.
inline std::vector<std::uint8_t> WaveOfSize(std::size_t size, std::uint8_t seed = 0)
{
    std::vector<std::uint8_t> samples(size > 44 ? size - 44 : 1);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint8_t(i * 7 + seed);
    return WaveFile(samples);
}
