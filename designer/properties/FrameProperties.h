#pragma once

#include "designer/properties/PropertySheet.h"

#include <string>

class CConsoleFrame;

namespace designer {

class CPropertyEnvironment;
class CFramePropOne;
class CFramePropTwo;

// The frame property sheet: background and size, and sound, of one frame.
// Accepted, the frame has been changed (its editor opened and sized to
// it, its title shown); nothing of it is recorded for undo.
class CFrameProperties : public CPropertySheet {
public:
    CFrameProperties(CPropertyEnvironment& env, CConsoleFrame& frame, const std::string& caption, QWidget* parent,
                     int firstPage);

    CFramePropOne& PageOne() const { return *m_pOne; }
    CFramePropTwo& PageTwo() const { return *m_pTwo; }

private:
    CFramePropOne* m_pOne;
    CFramePropTwo* m_pTwo;
};

}  // namespace designer
