/*
 * Builds both pages on the same frame and adds them with the background before the sound; the kept
 * pointers serve PageOne and PageTwo.
 */
#include "designer/properties/FrameProperties.h"

#include "designer/properties/FramePropOne.h"
#include "designer/properties/FramePropTwo.h"

namespace designer {

CFrameProperties::CFrameProperties(CPropertyEnvironment& env, CConsoleFrame& frame, const std::string& caption,
                                   QWidget* parent, int firstPage)
    : CPropertySheet(caption, parent, firstPage),
      m_pOne(new CFramePropOne(env, frame)),
      m_pTwo(new CFramePropTwo(env, frame))
{
    AddPage(m_pOne);
    AddPage(m_pTwo);
}

}  // namespace designer
