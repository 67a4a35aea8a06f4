#pragma once

namespace runtime {

// A program the desktop started for a link, watched until it ends. Letting
// go of it leaves it running.
class CStartedProgram {
public:
    virtual ~CStartedProgram();

    virtual bool IsRunning() = 0;
};

}  // namespace runtime
