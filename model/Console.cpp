/*
 * Lists the frames as plain pointers; m_frames keeps owning them.
 */
#include "model/Console.h"

std::vector<CConsoleFrame*> CConsole::Frames() const
{
    std::vector<CConsoleFrame*> frames;
    for (const auto& frame : m_frames)
        frames.push_back(frame.get());
    return frames;
}
