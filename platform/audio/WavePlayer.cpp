#include "platform/audio/WavePlayer.h"

#include "platform/audio/AudioDrivers.h"
#include "platform/audio/SdlLibrary.h"
#include "platform/audio/WaveImage.h"

#include <algorithm>
#include <cstring>
#include <dlfcn.h>

namespace {

// SDL asks for a buffer when the one before has gone to the device. Once it
// has asked for two past the last sample, the buffer holding that sample has
// been handed over and has had a buffer's time to play out.
constexpr int kDrainBuffers = 2;

// How long past its length a synchronous sound may take before the device is
// taken to have stopped (SDL keeps calling back even for a lost device, so
// this is only a guard against a hung audio thread).
constexpr std::chrono::milliseconds kSyncSlack{2000};

// About 20 ms per buffer, as a power of two: short enough for a click to
// start at once and for a stop or drain to be quick, long enough not to
// wake the audio thread needlessly often.
std::uint16_t BufferFrames(int freq)
{
    std::uint16_t frames = 256;
    while (frames < 4096 && frames < freq / 50)
        frames = std::uint16_t(frames * 2);
    return frames;
}

// ALSA prints a dozen lines on standard error when it finds no sound card,
// and SDL tries it whenever no sound server runs. A missing device is no
// news to us (the play just fails), so ALSA is told to keep its errors to
// itself. SDL loads ALSA at run time; so do we, so that neither the build
// nor a machine without ALSA needs it.
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa()
{
    using ErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetErrorHandler = int (*)(ErrorHandler);
    static const bool quiet = [] {
        // Never closed: the handler stays in place for as long as SDL may call ALSA.
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        auto set = alsa ? reinterpret_cast<SetErrorHandler>(::dlsym(alsa, "snd_lib_error_set_handler")) : nullptr;
        return set && set(&IgnoreAlsaError) == 0;
    }();
    (void)quiet;
}

}  // namespace

CWavePlayer& CWavePlayer::Instance()
{
    // The library is made first, so that it outlives the player.
    static CWavePlayer player(CSdlLibrary::Instance());
    return player;
}

CWavePlayer::CWavePlayer(CSdlLibrary& sdl)
    : m_sdl(sdl)
{
}

CWavePlayer::~CWavePlayer()
{
    Stop();
    // The program may have shut SDL down already; then our reference went with it.
    if (m_bAudioStarted && m_sdl.WasInit(SDL_INIT_AUDIO))
        m_sdl.QuitSubSystem(SDL_INIT_AUDIO);
}

bool CWavePlayer::PlayAsync(const std::string& path)
{
    return PlayFileAsync(path) == Outcome::kPlaying;
}

CWavePlayer::Outcome CWavePlayer::PlayFileAsync(const std::string& path)
{
    CWaveImage image;
    if (!image.Load(path))
        return Outcome::kRefusedFile;
    std::chrono::milliseconds duration{};
    Outcome outcome = Outcome::kPlaying;
    Start(image, duration, outcome);
    return outcome;
}

CWavePlayer::Outcome CWavePlayer::PlayWaveAsync(const std::vector<std::uint8_t>& wave)
{
    CWaveImage image;
    if (!image.Parse(wave))
        return Outcome::kRefusedFile;
    std::chrono::milliseconds duration{};
    Outcome outcome = Outcome::kPlaying;
    Start(image, duration, outcome);
    return outcome;
}

bool CWavePlayer::PlayAsync(const CWaveImage& sound)
{
    std::chrono::milliseconds duration{};
    Outcome outcome = Outcome::kPlaying;
    return Start(sound, duration, outcome) != 0;
}

bool CWavePlayer::PlaySync(const std::string& path)
{
    CWaveImage image;
    if (!image.Load(path))
        return false;
    std::chrono::milliseconds duration{};
    Outcome outcome = Outcome::kPlaying;
    const std::uint64_t sound = Start(image, duration, outcome);
    if (!sound)
        return false;
    std::unique_lock lock(m_stateMutex);
    if (m_soundEnded.wait_for(lock, duration + kSyncSlack, [&] { return m_nSound != sound || !m_bPlaying; }))
        return true;
    lock.unlock();
    Stop();
    return false;
}

bool CWavePlayer::CanPlay(const CWaveImage& sound) const
{
    if (!m_sdl.Load())
        return !sound.Bytes().empty();
    Format format;
    Samples samples;
    return LoadSound(sound, format, samples);
}

bool CWavePlayer::CanPlayWave(const std::vector<std::uint8_t>& wave) const
{
    std::lock_guard check(m_checkMutex);
    if (!m_pChecked)
        m_pChecked = std::make_unique<CWaveImage>();
    return m_pChecked->Parse(wave) && CanPlay(*m_pChecked);
}

void CWavePlayer::Stop()
{
    std::lock_guard api(m_apiMutex);
    CloseDevice();
}

bool CWavePlayer::IsPlaying() const
{
    std::lock_guard state(m_stateMutex);
    return m_bPlaying;
}

std::uint64_t CWavePlayer::Start(const CWaveImage& sound, std::chrono::milliseconds& duration, Outcome& outcome)
{
    outcome = Outcome::kRefusedFile;
    if (sound.Bytes().empty())
        return 0;  // nothing was read into it, or it was refused
    // Without SDL nothing can play; the wave itself passed CWaveImage.
    outcome = Outcome::kNoDevice;
    if (!m_sdl.Load())
        return 0;
    // Loaded before anything is locked or opened: a refused file changes nothing.
    outcome = Outcome::kRefusedFile;
    Format format;
    Samples samples;
    if (!LoadSound(sound, format, samples))
        return 0;
    const std::size_t bytesPerSecond =
        std::size_t(format.freq) * format.channels * SDL_AUDIO_BITSIZE(format.sampleFormat) / 8;
    duration = std::chrono::milliseconds(samples.size * 1000 / bytesPerSecond);

    std::lock_guard api(m_apiMutex);
    outcome = Outcome::kNoDevice;
    if (!EnsureAudio() || !EnsureDevice(format))
        return 0;
    outcome = Outcome::kPlaying;
    std::uint64_t number = 0;
    {
        std::lock_guard state(m_stateMutex);
        std::swap(m_samples, samples);  // the old samples are freed outside the lock
        m_nPosition = 0;
        m_nBuffersAfterEnd = 0;
        m_bPlaying = true;
        number = ++m_nSound;
    }
    m_soundEnded.notify_all();  // a PlaySync of the sound cut off returns
    m_sdl.PauseAudioDevice(m_nDevice, 0);
    return number;
}

bool CWavePlayer::LoadSound(const CWaveImage& sound, Format& format, Samples& samples) const
{
    if (sound.Bytes().empty())
        return false;  // nothing was read into it, or it was refused
    SDL_RWops* source = m_sdl.RWFromConstMem(sound.Bytes().data(), int(sound.Bytes().size()));
    SDL_AudioSpec loaded{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (!m_sdl.LoadWAV_RW(source, 1, &loaded, &buffer, &length))
        return false;
    samples.bytes = {buffer, m_sdl.FreeWAV};
    samples.size = length;
    format = {loaded.freq, loaded.format, loaded.channels};
    // A data chunk without a whole sample frame: nothing to play.
    return samples.size > 0 && format.freq > 0 && format.channels > 0;
}

bool CWavePlayer::EnsureAudio()
{
    if (m_bAudioStarted && m_sdl.WasInit(SDL_INIT_AUDIO))
        return true;
    // Not started yet, or the program shut SDL down, closing our device too.
    m_nDevice = 0;
    EndSound();
    // SDL would otherwise turn SIGINT and SIGTERM into quit events, which
    // nobody here reads: the signals would be swallowed. The programs handle
    // their own signals.
    m_sdl.SetHintWithPriority(SDL_HINT_NO_SIGNAL_HANDLERS, "1", SDL_HINT_OVERRIDE);
    // The player writes no files: no sound library is to make its folders.
    std::vector<std::string> compiled;
    for (int i = 0, n = m_sdl.GetNumAudioDrivers(); i < n; ++i)
        if (const char* name = m_sdl.GetAudioDriver(i))
            compiled.emplace_back(name);
    if (const auto drivers = CAudioDrivers::Choice(compiled, CAudioDrivers::Environment::OfProcess())) {
        if (drivers->empty())
            return false;  // no driver that plays without writing
        // Over an SDL_AUDIODRIVER that is set but empty, which SDL would
        // otherwise let stand for its own order.
        m_sdl.SetHintWithPriority(SDL_HINT_AUDIODRIVER, drivers->c_str(), SDL_HINT_OVERRIDE);
    }
    QuietAlsa();
    if (m_sdl.InitSubSystem(SDL_INIT_AUDIO) != 0)
        return false;
    m_bAudioStarted = true;
    return true;
}

bool CWavePlayer::EnsureDevice(const Format& format)
{
    if (m_nDevice && format == m_format)
        return true;
    CloseDevice();
    SDL_AudioSpec desired{};
    desired.freq = format.freq;
    desired.format = format.sampleFormat;
    desired.channels = format.channels;
    desired.samples = BufferFrames(format.freq);
    desired.callback = &CWavePlayer::FillCallback;
    desired.userdata = this;
    SDL_AudioSpec obtained{};
    // No changes allowed: the callback hands over the wave's bytes as they
    // are, and SDL converts them to what the hardware takes.
    m_nDevice = m_sdl.OpenAudioDevice(nullptr, 0, &desired, &obtained, 0);
    if (!m_nDevice)
        return false;
    m_format = format;
    std::lock_guard state(m_stateMutex);
    m_nSilence = obtained.silence;
    return true;
}

void CWavePlayer::CloseDevice()
{
    // Closing waits for SDL's audio thread to end: no callback after this.
    if (m_nDevice && m_sdl.WasInit(SDL_INIT_AUDIO))
        m_sdl.CloseAudioDevice(m_nDevice);
    m_nDevice = 0;
    EndSound();
}

void CWavePlayer::EndSound()
{
    Samples samples;
    {
        std::lock_guard state(m_stateMutex);
        std::swap(m_samples, samples);  // freed outside the lock
        m_bPlaying = false;
    }
    m_soundEnded.notify_all();
}

void CWavePlayer::FillCallback(void* player, std::uint8_t* stream, int length)
{
    static_cast<CWavePlayer*>(player)->Fill(stream, std::size_t(length));
}

void CWavePlayer::Fill(std::uint8_t* stream, std::size_t length)
{
    std::size_t copied = 0;
    bool ended = false;
    {
        std::lock_guard state(m_stateMutex);
        if (m_bPlaying) {
            copied = std::min(length, m_samples.size - m_nPosition);
            if (copied > 0)
                std::memcpy(stream, m_samples.bytes.get() + m_nPosition, copied);
            m_nPosition += copied;
            if (copied == 0 && ++m_nBuffersAfterEnd == kDrainBuffers) {
                m_bPlaying = false;
                ended = true;
            }
        }
        std::memset(stream + copied, m_nSilence, length - copied);
    }
    if (ended)
        m_soundEnded.notify_all();
}
