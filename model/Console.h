#pragma once

#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"

#include <memory>
#include <vector>

class CResourceResolver;

// A whole console as a document holds it: the settings (with the default
// frame size and the first frame) and the frames in order. Settings and
// frames give back their bitmaps' references themselves.
class CConsole {
public:
    explicit CConsole(CResourceResolver& resolver) : m_resolver(resolver) {}
    CConsole(const CConsole&) = delete;
    CConsole& operator=(const CConsole&) = delete;

    CResourceResolver& Resolver() const { return m_resolver; }
    // The frames in order, as the document writer and the archive take them.
    std::vector<CConsoleFrame*> Frames() const;

    ConsoleSettings m_settings;
    std::vector<std::unique_ptr<CConsoleFrame>> m_frames;

    // Found while reading: the default background, and the frames (by
    // index) whose own background bitmap could not be found.
    bool m_bDefaultBackgroundMissing = false;
    std::vector<int> m_framesMissingBackground;

private:
    CResourceResolver& m_resolver;
};
