/*
 * Works out which audio drivers SDL may try, looking at variables, files and the machine id only
 * through an Environment. Choice leaves SDL alone if the user named a driver or PulseServerThere
 * finds a server; otherwise it filters the compiled list, keeping its order.
 */
#include "platform/audio/AudioDrivers.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

// Drivers SDL never picks by itself: they write a file or play to nowhere.
bool OnlyByName(const std::string& driver)
{
    return driver == "disk" || driver == "dummy";
}

// The first line of the first of these files that has one.
std::string FirstLineOf(std::initializer_list<const char*> paths)
{
    for (const char* path : paths) {
        std::ifstream in(path);
        std::string line;
        // A missing file fails here just as an empty first line does, and the next path is tried.
        if (std::getline(in, line) && !line.empty())
            return line;
    }
    return {};
}

}  // namespace

CAudioDrivers::Environment CAudioDrivers::Environment::OfProcess()
{
    Environment e;
    e.variable = [](const char* name) {
        const char* value = std::getenv(name);
        return std::string(value ? value : "");
    };
    e.exists = [](const std::string& path) {
        // With an error code given, a path that cannot be examined counts as absent instead of
        // throwing.
        std::error_code error;
        return std::filesystem::exists(path, error);
    };
    e.machineId = FirstLineOf({"/etc/machine-id", "/var/lib/dbus/machine-id"});
    return e;
}

bool CAudioDrivers::PulseServerThere(const Environment& e)
{
    if (!e.variable("PULSE_SERVER").empty())
        return true;
    // Once set, this variable decides alone: neither the other runtime folders nor the system-wide
    // sockets are looked at.
    if (const std::string runtime = e.variable("PULSE_RUNTIME_PATH"); !runtime.empty())
        return e.exists(runtime + "/native");
    if (const std::string runtime = e.variable("XDG_RUNTIME_DIR"); !runtime.empty()) {
        if (e.exists(runtime + "/pulse/native"))
            return true;
    } else if (!e.machineId.empty()) {
        // Without a runtime folder the client library keeps a link to one
        // beside its configuration.
        std::string config = e.variable("XDG_CONFIG_HOME");
        if (config.empty() && !e.variable("HOME").empty())
            config = e.variable("HOME") + "/.config";
        // With HOME=/home/u, no XDG_CONFIG_HOME and id abc, this tests
        // /home/u/.config/pulse/abc-runtime/native.
        if (!config.empty() && e.exists(config + "/pulse/" + e.machineId + "-runtime/native"))
            return true;
    }
    return e.exists("/run/pulse/native") || e.exists("/var/run/pulse/native");
}

std::optional<std::string> CAudioDrivers::Choice(const std::vector<std::string>& compiled, const Environment& e)
{
    if (!e.variable("SDL_AUDIODRIVER").empty() || PulseServerThere(e))
        return std::nullopt;
    std::string drivers;
    for (const std::string& driver : compiled) {
        if (driver == kPulseAudio || OnlyByName(driver))
            continue;
        // For example, pulseaudio, alsa, jack, dummy becomes "alsa,jack".
        drivers += (drivers.empty() ? "" : ",") + driver;
    }
    return drivers;
}
