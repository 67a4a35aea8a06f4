#pragma once

#include "platform/core/SoundOutput.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Stands in for the sound device: records every sound handed to it, which
// then plays until Stop cuts it off or the test lets it play out. A wave
// the test refused, or any sound while there is no device, does not play.
class CScriptedSoundOutput : public CSoundOutput {
public:
    // One play asked for: the wave's bytes, or the file's path.
    struct Play {
        std::vector<std::uint8_t> wave;
        std::string path;
        Outcome outcome;
    };

    Outcome PlayWaveAsync(const std::vector<std::uint8_t>& wave) override;
    Outcome PlayFileAsync(const std::string& path) override;
    bool CanPlayWave(const std::vector<std::uint8_t>& wave) const override;
    void Stop() override;
    bool IsPlaying() const override { return m_bPlaying; }

    // The wave is one no play takes (kRefusedFile), nor CanPlayWave.
    void Refuse(const std::vector<std::uint8_t>& wave) { m_refused.insert(wave); }
    // Every good sound finds no device (kNoDevice).
    void SetNoDevice(bool none) { m_bNoDevice = none; }
    // The sound playing has played out.
    void PlayOut() { m_bPlaying = false; }

    const std::vector<Play>& Plays() const { return m_plays; }
    // The waves that started playing, in order.
    std::vector<std::vector<std::uint8_t>> PlayedWaves() const;
    int StopCount() const { return m_nStops; }

private:
    Outcome Start(Play play, bool refused);

    std::set<std::vector<std::uint8_t>> m_refused;
    std::vector<Play> m_plays;
    bool m_bNoDevice = false;
    bool m_bPlaying = false;
    int m_nStops = 0;
};
