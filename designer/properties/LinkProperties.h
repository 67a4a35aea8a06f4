#pragma once

#include "platform/core/Geometry.h"
#include "model/ObjectProps.h"
#include "designer/properties/PropertySheet.h"

#include <string>
#include <vector>

class CConsoleFrame;

namespace designer {

class CPropertyEnvironment;
class CLinkPropFour;
class CLinkPropOne;
class CLinkPropThree;
class CLinkPropTwo;

// The link property sheet: command, console action, visuals and sound of
// one link, in four pages. It edits copies; after OK, GetLinkProps gives
// the caller the edited values to turn into an undoable command.
class CLinkProperties : public CPropertySheet {
public:
    // An existing link, from the record its GetProps filled. frames: the
    // project's frames in order, for Jump to Frame.
    CLinkProperties(CPropertyEnvironment& env, std::vector<CConsoleFrame*> frames, const ObjectProps& link,
                    const std::string& caption, QWidget* parent, int firstPage);
    // A new link on the rectangle just drawn: Quit, Hide, Arrow, no sounds,
    // the web address "HTTP://".
    CLinkProperties(CPropertyEnvironment& env, std::vector<CConsoleFrame*> frames, const RECT& drawn,
                    const std::string& caption, QWidget* parent, int firstPage);

    // Writes the link's fields of props (type, rectangle, command and its
    // arguments, action, cursor, sounds) from the pages, shown or not;
    // every other field keeps what the caller put there.
    void GetLinkProps(ObjectProps& props) const;

    CLinkPropOne& PageOne() const { return *m_pOne; }
    CLinkPropTwo& PageTwo() const { return *m_pTwo; }
    CLinkPropThree& PageThree() const { return *m_pThree; }
    CLinkPropFour& PageFour() const { return *m_pFour; }

    // The record a new link starts from.
    static ObjectProps NewLink(const RECT& drawn);

private:
    CLinkPropOne* m_pOne;
    CLinkPropTwo* m_pTwo;
    CLinkPropThree* m_pThree;
    CLinkPropFour* m_pFour;
};

}  // namespace designer
