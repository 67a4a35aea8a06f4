/*
 * Joins the four link pages into one sheet and turns their members back into a record. An existing
 * link goes straight to the pages; a drawn rectangle first becomes a record through NewLink.
 * GetLinkProps reads the pages' members, not their controls, so typed text counts once its page
 * has read it.
 */
#include "designer/properties/LinkProperties.h"

#include "model/ObjectCodes.h"
#include "resources/StringTables.h"
#include "designer/properties/LinkPropFour.h"
#include "designer/properties/LinkPropOne.h"
#include "designer/properties/LinkPropThree.h"
#include "designer/properties/LinkPropTwo.h"

namespace designer {

CLinkProperties::CLinkProperties(CPropertyEnvironment& env, std::vector<CConsoleFrame*> frames, const ObjectProps& link,
                                 const std::string& caption, QWidget* parent, int firstPage)
    : CPropertySheet(caption, parent, firstPage),
      m_pOne(new CLinkPropOne(env, std::move(frames), link)),
      m_pTwo(new CLinkPropTwo(env, link)),
      m_pThree(new CLinkPropThree(env, link)),
      m_pFour(new CLinkPropFour(env, link))
{
    AddPage(m_pOne);
    AddPage(m_pTwo);
    AddPage(m_pThree);
    AddPage(m_pFour);
}

// The record from NewLink is a temporary that ends with this delegation, so the pages must copy
// from it and keep no reference.
CLinkProperties::CLinkProperties(CPropertyEnvironment& env, std::vector<CConsoleFrame*> frames, const RECT& drawn,
                                 const std::string& caption, QWidget* parent, int firstPage)
    : CLinkProperties(env, std::move(frames), NewLink(drawn), caption, parent, firstPage)
{
}

// Fields not set here keep the defaults of ObjectProps.
ObjectProps CLinkProperties::NewLink(const RECT& drawn)
{
    ObjectProps link;
    link.type = kLinkObject;
    link.rect = drawn;
    link.command = kQuit;
    link.frame = -1;  // none yet: the frame list picks the first frame
    link.url = DesignerStrings().Text(strings::designer::kUrlPrefix);
    link.action = kActionHide;
    link.cursor = kCursorArrow;
    return link;
}

void CLinkProperties::GetLinkProps(ObjectProps& props) const
{
    props.type = kLinkObject;
    // Reverses the split made by the visuals page: left 100 and width 160 give right 260.
    props.rect = {m_pThree->m_nLeft, m_pThree->m_nTop, m_pThree->m_nLeft + m_pThree->m_nWidth,
                  m_pThree->m_nTop + m_pThree->m_nHeight};
    // Arguments are written whatever the command is, so a link set to Quit still carries its
    // target and web address.
    props.command = m_pOne->m_nCommand;
    props.commandLine = m_pOne->m_strCommandLine;
    props.target = m_pOne->m_strTarget;
    props.url = m_pOne->m_strURL;
    props.trackSecondWindow = m_pOne->m_bTrackSecondWindow;
    props.secondTitle = m_pOne->m_strSecondTitle;
    props.frame = m_pOne->m_nFrame;
    props.action = m_pTwo->m_nAction;
    props.cursor = m_pThree->m_nCursor;
    props.clickSound = m_pFour->m_strClickSound;
    props.hasClickSound = m_pFour->m_bHasClickSound;
    props.hasOverSound = m_pFour->m_bHasOverSound;
    props.overSound = m_pFour->m_strOverSound;
}

}  // namespace designer
