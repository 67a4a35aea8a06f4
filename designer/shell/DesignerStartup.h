#pragma once

#include <functional>

namespace designer {

class CFrameEditView;

// What a run of the designer may be given beside its command line.
struct StartOptions {
    // Told after every paint of a frame editor (benchmarks watch the first).
    std::function<void(CFrameEditView&)> paintObserver;
};

// The designer's whole run: the Qt application, the platform services,
// the application and its main window, shown maximised, with the project
// the command line names; returns the exit status.
int RunDesigner(int argc, char** argv, const StartOptions& options = {});

}  // namespace designer
