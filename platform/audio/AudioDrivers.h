#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Which of SDL's audio drivers the wave player lets SDL try. SDL tries
// PulseAudio first; with no PulseAudio server running, the PulseAudio client
// library still makes its runtime folder while it looks for one (a folder in
// the temporary folder and a link to it in ~/.config/pulse, or a folder in
// $XDG_RUNTIME_DIR), and the player is to write no files. So PulseAudio is
// tried only where its server's socket is there to be found; otherwise the
// other drivers are tried in SDL's order.
class CAudioDrivers {
public:
    // What the choice looks at, so that tests can set it.
    struct Environment {
        std::function<std::string(const char* name)> variable;  // empty when unset
        std::function<bool(const std::string& path)> exists;
        std::string machineId;  // names the PulseAudio runtime folder without $XDG_RUNTIME_DIR

        // This process's environment, files and machine.
        static Environment OfProcess();
    };

    // The SDL driver name of PulseAudio.
    static constexpr const char* kPulseAudio = "pulseaudio";

    // compiled: SDL's drivers in its order. Nothing when SDL is to choose as
    // it does (the user named drivers in SDL_AUDIODRIVER, or a PulseAudio
    // server is there); otherwise the drivers SDL is to try, comma-separated
    // as its SDL_AUDIODRIVER hint takes them; empty when there is none.
    static std::optional<std::string> Choice(const std::vector<std::string>& compiled, const Environment& environment);

    // Whether a PulseAudio server can be found as its client library looks
    // for one: named in PULSE_SERVER, or a socket in its runtime folder or
    // the system-wide one.
    static bool PulseServerThere(const Environment& environment);
};
