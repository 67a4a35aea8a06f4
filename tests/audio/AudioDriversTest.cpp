// Which audio drivers SDL is let try: PulseAudio only where its server can
// be found, since its client library makes folders while it looks for one.

#include "platform/audio/AudioDrivers.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kDebianSdl{"pulseaudio", "alsa", "sndio", "pipewire", "dsp", "disk", "dummy"};

struct ChoiceCase {
    const char* name;
    std::map<std::string, std::string> variables;
    std::set<std::string> files;
    std::vector<std::string> compiled;
    std::optional<std::string> choice;  // nothing: SDL's own order
    friend void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << c.name; }
};

class AudioDriverChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AudioDriverChoiceTest, PulseAudioOnlyWhereItsServerIs)
{
    const ChoiceCase& c = GetParam();
    CAudioDrivers::Environment e;
    e.variable = [&](const char* name) {
        const auto it = c.variables.find(name);
        return it == c.variables.end() ? std::string() : it->second;
    };
    e.exists = [&](const std::string& path) { return c.files.count(path) > 0; };
    e.machineId = "0123abcd";
    EXPECT_EQ(CAudioDrivers::Choice(c.compiled, e), c.choice);
}

const std::string kWithoutPulse = "alsa,sndio,pipewire,dsp";

INSTANTIATE_TEST_SUITE_P(
    Machines, AudioDriverChoiceTest,
    ::testing::Values(
        ChoiceCase{"NoServerAnywhere", {{"HOME", "/home/u"}}, {}, kDebianSdl, kWithoutPulse},
        ChoiceCase{"RuntimeFolderWithoutServer", {{"XDG_RUNTIME_DIR", "/run/user/1000"}}, {"/run/user/1000/pipewire-0"},
                   kDebianSdl, kWithoutPulse},
        ChoiceCase{"ServerInTheRuntimeFolder", {{"XDG_RUNTIME_DIR", "/run/user/1000"}},
                   {"/run/user/1000/pulse/native"}, kDebianSdl, std::nullopt},
        ChoiceCase{"ServerNamed", {{"PULSE_SERVER", "tcp:sound.local"}}, {}, kDebianSdl, std::nullopt},
        ChoiceCase{"RuntimeFolderOfItsOwn", {{"PULSE_RUNTIME_PATH", "/srv/pulse"}}, {"/srv/pulse/native"}, kDebianSdl,
                   std::nullopt},
        // Its own runtime folder named, the usual one is not looked at.
        ChoiceCase{"RuntimeFolderOfItsOwnWithoutServer",
                   {{"PULSE_RUNTIME_PATH", "/srv/pulse"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
                   {"/run/user/1000/pulse/native"}, kDebianSdl, kWithoutPulse},
        ChoiceCase{"SystemWideServer", {}, {"/run/pulse/native"}, kDebianSdl, std::nullopt},
        ChoiceCase{"ServerBesideTheConfigurationWithoutRuntimeFolder", {{"HOME", "/home/u"}},
                   {"/home/u/.config/pulse/0123abcd-runtime/native"}, kDebianSdl, std::nullopt},
        ChoiceCase{"ConfigurationFolderNamed", {{"HOME", "/home/u"}, {"XDG_CONFIG_HOME", "/cfg"}},
                   {"/cfg/pulse/0123abcd-runtime/native"}, kDebianSdl, std::nullopt},
        // With a runtime folder, a link left beside the configuration is old.
        ChoiceCase{"OldLinkBesideTheConfiguration", {{"HOME", "/home/u"}, {"XDG_RUNTIME_DIR", "/run/user/1000"}},
                   {"/home/u/.config/pulse/0123abcd-runtime/native"}, kDebianSdl, kWithoutPulse},
        ChoiceCase{"TheUsersChoiceStands", {{"SDL_AUDIODRIVER", "pulseaudio"}}, {}, kDebianSdl, std::nullopt},
        ChoiceCase{"OnlyPulseAudioAndNoServer", {}, {}, {"pulseaudio", "dummy"}, std::string()}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
