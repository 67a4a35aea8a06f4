#include "tests/support/ScriptedSoundOutput.h"

#include <filesystem>
#include <fstream>
#include <iterator>

CSoundOutput::Outcome CScriptedSoundOutput::PlayWaveAsync(const std::vector<std::uint8_t>& wave)
{
    return Start({wave, {}, Outcome::kPlaying}, !CanPlayWave(wave));
}

CSoundOutput::Outcome CScriptedSoundOutput::PlayFileAsync(const std::string& path)
{
    // The file's bytes decide, as they would for the device; no file, no sound.
    std::ifstream in(path, std::ios::binary);
    const bool opened = std::filesystem::is_regular_file(path) && in.is_open();
    std::vector<std::uint8_t> wave((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return Start({wave, path, Outcome::kPlaying}, !opened || !CanPlayWave(wave));
}

bool CScriptedSoundOutput::CanPlayWave(const std::vector<std::uint8_t>& wave) const
{
    return !wave.empty() && !m_refused.contains(wave);
}

void CScriptedSoundOutput::Stop()
{
    ++m_nStops;
    m_bPlaying = false;
}

std::vector<std::vector<std::uint8_t>> CScriptedSoundOutput::PlayedWaves() const
{
    std::vector<std::vector<std::uint8_t>> waves;
    for (const Play& play : m_plays)
        if (play.outcome == Outcome::kPlaying)
            waves.push_back(play.wave);
    return waves;
}

CSoundOutput::Outcome CScriptedSoundOutput::Start(Play play, bool refused)
{
    // A refused sound leaves the one playing alone; any other cuts it off.
    play.outcome = refused ? Outcome::kRefusedFile : m_bNoDevice ? Outcome::kNoDevice : Outcome::kPlaying;
    if (!refused)
        m_bPlaying = play.outcome == Outcome::kPlaying;
    m_plays.push_back(std::move(play));
    return m_plays.back().outcome;
}
