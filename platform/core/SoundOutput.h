#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Where the programs' sounds go, one at a time: each program's start-up
// hands the SDL player (CWavePlayer) to whatever plays or checks sounds;
// tests hand a scripted one. Sounds are the bytes of wave files, wherever
// they were read from (the player's come out of the resource archive).
class CSoundOutput {
public:
    // How a play went: started, or why not.
    enum class Outcome {
        kPlaying,
        kRefusedFile,  // not read, not a wave that can be played, or no samples
        kNoDevice,     // a good wave, but nothing to play it on
    };

    // A console's sounds are short (this is over 12 minutes of CD sound); a
    // larger file is refused unread rather than held in memory twice.
    static constexpr std::uint64_t kMaxWaveBytes = 128ull << 20;

    virtual ~CSoundOutput();

    // Starts playing the wave file's bytes and returns at once, cutting off
    // the sound already playing. A refused wave leaves that sound alone.
    virtual Outcome PlayWaveAsync(const std::vector<std::uint8_t>& wave) = 0;
    // The same for the wave file at path.
    virtual Outcome PlayFileAsync(const std::string& path) = 0;
    // Whether a play would take the wave, short of the device: a build puts
    // only such sounds into a console.
    virtual bool CanPlayWave(const std::vector<std::uint8_t>& wave) const = 0;
    // Cuts off the sound: when it returns, nothing plays.
    virtual void Stop() = 0;
    // True from the start of a play until its sound has played out or been
    // cut off.
    virtual bool IsPlaying() const = 0;
};
