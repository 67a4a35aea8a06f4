#pragma once

#include "platform/core/SoundOutput.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CSdlLibrary;
class CWaveImage;

// Plays wave files on the default audio device, one sound at a time: our
// stand-in for PlaySound with a file name, the sound output of both programs
// and omtool (their start-ups hand it to what plays). It plays
// through SDL, whose headers stay out of this one, so shared code may use it.
//
// The device is opened in the format of the wave being played (SDL converts
// to what the hardware takes) and kept open for the next sound of the same
// format, so that clicks start at once; a sound of another format reopens it,
// and Stop releases it.
//
// SDL is loaded at the first play (CSdlLibrary), not linked. Starting the
// audio leaves the process's signal handling as it was (SDL installs no
// handlers of its own), and a machine without a sound device, or without
// SDL, just makes plays fail, with nothing printed.
//
// Any thread may play and stop. SDL keeps a little state for each thread that
// calls into it and frees it by itself only for threads it started: a short-
// lived thread of ours that plays should call SDL_TLSCleanup before it ends.
class CWavePlayer : public CSoundOutput {
public:
    // The process-wide player, for the programs' start-ups. SDL's audio
    // subsystem is started on the first play, not before; it is shut down
    // when the process exits.
    static CWavePlayer& Instance();

    // A player of its own on sdl, which must outlive it (a test's SDL under
    // another name). Two players on one SDL share its audio subsystem.
    explicit CWavePlayer(CSdlLibrary& sdl);
    ~CWavePlayer() override;
    CWavePlayer(const CWavePlayer&) = delete;
    CWavePlayer& operator=(const CWavePlayer&) = delete;

    // Outcome (CSoundOutput): kRefusedFile for a wave SDL cannot play,
    // kNoDevice also when there is no SDL.

    // Starts playing the file and returns at once; the sound already playing
    // is cut off. False (nothing thrown) when the file cannot be read, is not
    // a wave (see CWaveImage) in a format SDL can play, or has no samples, or
    // when there is no audio device. A refused file leaves the sound already
    // playing alone; a device that cannot be opened for the new sound's
    // format leaves nothing playing.
    bool PlayAsync(const std::string& path);
    // The same for a wave already read and checked, wherever its bytes came
    // from (the player's sounds come out of the resource archive).
    bool PlayAsync(const CWaveImage& sound);
    // PlayAsync of a file, telling a file that cannot be played from a
    // machine that cannot play.
    Outcome PlayFileAsync(const std::string& path) override;
    // The same for the bytes of a wave file (checked as CWaveImage checks).
    Outcome PlayWaveAsync(const std::vector<std::uint8_t>& wave) override;
    // Plays the file and returns when the sound has been played out: every
    // sample handed to the device and the device drained. It also returns,
    // true, when another thread stops the sound or plays another one. False
    // as PlayAsync, and when the device stops taking samples.
    bool PlaySync(const std::string& path);
    // Whether a play would take the sound, short of the audio device: SDL
    // reads its samples as it would to play them. Without a loadable SDL
    // nothing plays anywhere, so only the checks of CWaveImage count.
    bool CanPlay(const CWaveImage& sound) const;
    // CanPlay of a wave file's bytes.
    bool CanPlayWave(const std::vector<std::uint8_t>& wave) const override;
    // Cuts off the sound and releases the audio device: when it returns,
    // nothing plays. The next play opens the device anew, so SDL then reads
    // its settings (such as SDL_DISKAUDIOFILE) from the environment again.
    void Stop() override;
    // True from the start of a play until its sound has been played out or
    // cut off.
    bool IsPlaying() const override;

private:
    // What the device is opened with.
    struct Format {
        int freq = 0;
        std::uint16_t sampleFormat = 0;  // SDL_AudioFormat
        std::uint8_t channels = 0;
        friend bool operator==(const Format&, const Format&) = default;
    };
    // A sound's samples in the device's format, in the buffer SDL loaded them
    // into (freed by SDL).
    struct Samples {
        std::unique_ptr<std::uint8_t, void (*)(std::uint8_t*)> bytes{nullptr, nullptr};
        std::size_t size = 0;
    };

    // Starts the sound; returns its number (0 when it cannot be played, and
    // then why in outcome) and how long it lasts.
    std::uint64_t Start(const CWaveImage& sound, std::chrono::milliseconds& duration, Outcome& outcome);
    bool LoadSound(const CWaveImage& sound, Format& format, Samples& samples) const;
    bool EnsureAudio();
    bool EnsureDevice(const Format& format);
    void CloseDevice();
    void EndSound();

    // Called by SDL on its audio thread for each buffer the device wants.
    static void FillCallback(void* player, std::uint8_t* stream, int length);
    void Fill(std::uint8_t* stream, std::size_t length);

    CSdlLibrary& m_sdl;

    // The wave CanPlayWave reads into, kept for the next: a build checks its
    // sounds one after another, and a fresh megabyte for each would be a
    // megabyte of new pages to clear and map.
    mutable std::mutex m_checkMutex;
    mutable std::unique_ptr<CWaveImage> m_pChecked;

    // Serialises the public calls; held while the device opens or closes.
    std::mutex m_apiMutex;
    // Guards the sound shared with SDL's audio thread. Never held across an
    // SDL device call: closing the device waits for that thread, which may
    // be waiting for this mutex.
    mutable std::mutex m_stateMutex;
    std::condition_variable m_soundEnded;

    // The sound, guarded by m_stateMutex.
    Samples m_samples;
    std::size_t m_nPosition = 0;  // the next byte to hand over
    int m_nBuffersAfterEnd = 0;   // buffers of silence since the last sample
    std::uint64_t m_nSound = 0;   // sounds started, so a waiter sees its own replaced
    std::uint8_t m_nSilence = 0;  // the byte value of silence in the device's format
    bool m_bPlaying = false;

    // The device, touched under m_apiMutex only.
    std::uint32_t m_nDevice = 0;  // SDL_AudioDeviceID, 0 when closed
    Format m_format;
    bool m_bAudioStarted = false;  // we hold a reference on SDL's audio subsystem
};
