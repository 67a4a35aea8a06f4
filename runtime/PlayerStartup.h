#pragma once

#include <functional>

namespace runtime {

class CConsoleView;

// What a run of the player may be given beside its command line.
struct StartOptions {
    // Told after every paint of the console view (benchmarks watch the first).
    std::function<void(CConsoleView&)> paintObserver;
    // Once the console has ended (its sound stopped, its archive closed),
    // the process ends with the status at once: the console's objects, a
    // million in a large one, go with the process instead of one by one.
    bool endProcess = false;
};

// The player's whole run: the Qt application, the platform services, the
// console loaded from the current folder and its window, until the window
// closes or the program is asked to end; returns the exit status (128 plus
// the signal's number when a signal ended it, as shells report it).
int RunPlayer(int argc, char** argv, const StartOptions& options = {});

}  // namespace runtime
