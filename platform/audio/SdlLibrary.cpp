#include "platform/audio/SdlLibrary.h"

#include <dlfcn.h>

#include <utility>

namespace {

// The function named symbol in library, as the type of target; false when
// the library has none of that name.
template <typename Function>
bool Find(void* library, const char* symbol, Function& target)
{
    target = reinterpret_cast<Function>(::dlsym(library, symbol));
    return target != nullptr;
}

}  // namespace

CSdlLibrary& CSdlLibrary::Instance()
{
    static CSdlLibrary sdl;
    return sdl;
}

CSdlLibrary::CSdlLibrary(std::string fileName)
    : m_fileName(std::move(fileName))
{
}

bool CSdlLibrary::Load()
{
    std::call_once(m_once, [this] { m_bLoaded = Resolve(); });
    return m_bLoaded;
}

bool CSdlLibrary::Resolve()
{
    // Never closed once used (see the destructor). RTLD_LOCAL: nothing else in the
    // process is to bind to SDL's symbols by chance.
    void* library = ::dlopen(m_fileName.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        return false;
    const bool all = Find(library, "SDL_InitSubSystem", InitSubSystem) &&
                     Find(library, "SDL_QuitSubSystem", QuitSubSystem) && Find(library, "SDL_WasInit", WasInit) &&
                     Find(library, "SDL_SetHintWithPriority", SetHintWithPriority) &&
                     Find(library, "SDL_GetNumAudioDrivers", GetNumAudioDrivers) &&
                     Find(library, "SDL_GetAudioDriver", GetAudioDriver) &&
                     Find(library, "SDL_OpenAudioDevice", OpenAudioDevice) &&
                     Find(library, "SDL_CloseAudioDevice", CloseAudioDevice) &&
                     Find(library, "SDL_PauseAudioDevice", PauseAudioDevice) &&
                     Find(library, "SDL_RWFromConstMem", RWFromConstMem) &&
                     Find(library, "SDL_LoadWAV_RW", LoadWAV_RW) && Find(library, "SDL_FreeWAV", FreeWAV);
    if (all)
        return true;
    // Another library under that name, or an SDL too old: none of it is used.
    InitSubSystem = nullptr;
    QuitSubSystem = nullptr;
    WasInit = nullptr;
    SetHintWithPriority = nullptr;
    GetNumAudioDrivers = nullptr;
    GetAudioDriver = nullptr;
    OpenAudioDevice = nullptr;
    CloseAudioDevice = nullptr;
    PauseAudioDevice = nullptr;
    RWFromConstMem = nullptr;
    LoadWAV_RW = nullptr;
    FreeWAV = nullptr;
    ::dlclose(library);
    return false;
}
