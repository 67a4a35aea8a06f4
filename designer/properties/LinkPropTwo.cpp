/*
 * Edits the console action as four radio buttons. There is no exchange step: a click writes
 * m_nAction at once, so the member is current without reading the controls.
 */
#include "designer/properties/LinkPropTwo.h"

#include "model/ObjectCodes.h"
#include "resources/StringTables.h"
#include "designer/properties/PropertyEnvironment.h"

#include <QRadioButton>

namespace designer {

CLinkPropTwo::CLinkPropTwo(CPropertyEnvironment& env, const ObjectProps& link)
    : CPropertySheetPage(env.Boxes(), DesignerStrings().Text(strings::designer::kConsoleActionLabel), QSize(244, 131)),
      m_nAction(link.action),
      m_env(env)
{
}

void CLinkPropTwo::OnInitDialog()
{
    AddLabel("The Console Action is the action that Ombrix takes when a", 36, 22, 200);
    AddLabel("Link Command is executed. ", 36, 32, 200);
    AddGroupBox("Console Action", 36, 50, 171, 31);
    // In the template's order, which is the tab order.
    const struct {
        int id;
        const char* text;
        int x, y;
        std::int32_t action;
    } buttons[] = {
        {kNothing, "Nothing", 46, 62, kActionNothing},
        {kDisable, "Disable", 92, 62, kActionDisable},
        {kExit, "Exit", 139, 62, kActionExit},
        {kHide, "Hide", 170, 61, kActionHide},
    };
    // Done before the buttons are set, so that one of them matches. Until this runs, m_nAction
    // still holds the action as stored in the link.
    if (m_nAction != kActionHide && m_nAction != kActionDisable && m_nAction != kActionExit)
        m_nAction = kActionNothing;
    for (const auto& b : buttons) {
        QRadioButton* button = AddRadioButton(b.id, b.text, b.x, b.y);
        // setChecked does not send clicked, so showing the action does not write it.
        button->setChecked(b.action == m_nAction);
        // The action is captured by value because b refers to the local table, which is gone when
        // a button is clicked.
        connect(button, &QRadioButton::clicked, this, [this, action = b.action] { m_nAction = action; });
    }
}

void CLinkPropTwo::OnHelp()
{
    m_env.LaunchTutorial(31);
}

}  // namespace designer
