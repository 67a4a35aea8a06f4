#pragma once

#include <SDL.h>

#include <mutex>
#include <string>

// SDL, loaded when the first sound is played rather than linked: SDL pulls
// in some thirty libraries (sound servers, codecs, Wayland) that the
// dynamic loader would otherwise map and relocate before the player's first
// paint. Only the functions the wave player calls are resolved; SDL's
// headers serve for their types and constants.
//
// A machine, or a console, without a loadable SDL just has no sound: Load
// says false, quietly, as with no audio device.
class CSdlLibrary {
public:
    // The name the dynamic loader looks SDL 2 up by (its soname).
    static constexpr char kFileName[] = "libSDL2-2.0.so.0";

    // The process-wide SDL, loaded by its soname.
    static CSdlLibrary& Instance();

    // fileName: what to dlopen, as the loader looks it up (the run path of
    // the program first, so that a console finds the copy it carries).
    explicit CSdlLibrary(std::string fileName = kFileName);
    // The library stays loaded: SDL's audio thread and atexit work may still
    // run in it.
    ~CSdlLibrary() = default;
    CSdlLibrary(const CSdlLibrary&) = delete;
    CSdlLibrary& operator=(const CSdlLibrary&) = delete;

    // Loads the library and resolves every function below, the first time
    // only (any thread; the others wait). True when all of them are there;
    // when not, every pointer stays null.
    bool Load();

    decltype(&::SDL_InitSubSystem) InitSubSystem = nullptr;
    decltype(&::SDL_QuitSubSystem) QuitSubSystem = nullptr;
    decltype(&::SDL_WasInit) WasInit = nullptr;
    decltype(&::SDL_SetHintWithPriority) SetHintWithPriority = nullptr;
    decltype(&::SDL_GetNumAudioDrivers) GetNumAudioDrivers = nullptr;
    decltype(&::SDL_GetAudioDriver) GetAudioDriver = nullptr;
    decltype(&::SDL_OpenAudioDevice) OpenAudioDevice = nullptr;
    decltype(&::SDL_CloseAudioDevice) CloseAudioDevice = nullptr;
    decltype(&::SDL_PauseAudioDevice) PauseAudioDevice = nullptr;
    decltype(&::SDL_RWFromConstMem) RWFromConstMem = nullptr;
    decltype(&::SDL_LoadWAV_RW) LoadWAV_RW = nullptr;
    decltype(&::SDL_FreeWAV) FreeWAV = nullptr;

private:
    bool Resolve();

    std::string m_fileName;
    std::once_flag m_once;
    bool m_bLoaded = false;
};
