/*
 * Edits the frame defaults and window style of a project on working copies, and writes them to the
 * settings only on OK. The constructor copies the settings into members, OnInitDialog builds the
 * controls and shows those members, and Exchange ties members to controls for both directions.
 * Leaving the page reads the controls and can be refused. The first-frame list stands outside the
 * exchange and is read directly in OnOK.
 */
#include "designer/properties/SettingsPageOne.h"

#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "platform/gui/QtStoredText.h"
#include "resources/StringTables.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PropertyEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace designer {

// Copies the settings into the page's members, while m_settings stays a reference to the real
// record, so that record must outlive the page.
CSettingsPageOne::CSettingsPageOne(CPropertyEnvironment& env, ConsoleSettings& settings,
                                   std::vector<CConsoleFrame*> frames)
    : CPropertySheetPage(env.Boxes(), DesignerStrings().Text(strings::designer::kFramesPage), QSize(236, 118)),
      m_strTitle(settings.m_strDefaultTitle), m_nWidth(settings.m_nDefaultWidth), m_nHeight(settings.m_nDefaultHeight),
      m_bTitleBar(settings.m_bTitleBar), m_bSystemMenu(settings.m_bSystemMenu), m_bClientEdge(settings.m_bClientEdge),
      m_nFirstFrame(settings.m_nFirstFrame), m_env(env), m_settings(settings), m_frames(std::move(frames)) {}

void CSettingsPageOne::OnInitDialog()
{
    AddLabel("Default Window Title for New Frames:", 7, 7);
    m_pTitle = AddEdit(kTitle, 15, 18, 214);
    AddLabel("Default Window Width:", 7, 37);
    m_pWidth = AddNumberEdit(kWidth, 85, 35, 27);
    AddLabel("Default Window Height:", 118, 37);
    m_pHeight = AddNumberEdit(kHeight, 200, 35, 29, 13);
    AddLabel("First Frame Displayed:", 7, 55);
    m_pFirstFrame = AddDropList(kFirstFrame, 85, 53, 140);
    AddGroupBox("Window Style (evident when Ombrix is running)", 7, 73, 222, 36);
    // In reading order: the first row, then the second.
    m_pTitleBar = AddCheckBox(kTitleBar, "Has Title Bar", 16, 85);
    m_pClientEdge = AddCheckBox(kClientEdge, "Client Edge Border", 104, 85);
    m_pSystemMenu = AddCheckBox(kSystemMenu, "Has System Menu", 16, 97);

    // All controls named in Exchange must exist by now, because it uses their pointers. The frame
    // list can be filled afterwards, as it takes no part in that.
    ShowValues();
    for (CConsoleFrame* frame : m_frames)
        m_pFirstFrame->addItem(FromStored(frame->m_strName + ":" + frame->m_strTitle), frame->m_nNumber);
    // A first frame that is no longer there shows as the first listed one,
    // which OK then stores.
    const int found = m_pFirstFrame->findData(m_nFirstFrame);
    // With no frames the list is empty and its index stays at -1, which OnOK checks for.
    m_pFirstFrame->setCurrentIndex(found >= 0 ? found : 0);
    // The system menu box follows the title bar box at each click; OnSetActive sets the state it
    // has when the page appears.
    connect(m_pTitleBar, &QCheckBox::clicked, this, &CSettingsPageOne::ApplyEnabling);
}

void CSettingsPageOne::Exchange(CFieldExchange& dx)
{
    dx.Text(m_pTitle, m_strTitle, kTitleLimit);
    dx.Integer(m_pHeight, m_nHeight, 0, kMaxHeight);
    dx.Integer(m_pWidth, m_nWidth, 0, kMaxWidth);
    dx.Check(m_pTitleBar, m_bTitleBar);
    dx.Check(m_pSystemMenu, m_bSystemMenu);
    dx.Check(m_pClientEdge, m_bClientEdge);
}

void CSettingsPageOne::ApplyEnabling()
{
    // Only the box decides; a number being typed is checked on leaving.
    m_pSystemMenu->setEnabled(m_pTitleBar->isChecked());
}

void CSettingsPageOne::OnSetActive()
{
    ApplyEnabling();
}

// The result of reading the controls decides whether the page may be left.
bool CSettingsPageOne::OnKillActive()
{
    return ReadControls();
}

void CSettingsPageOne::OnOK()
{
    ReadControls();
    m_settings.m_bTitleBar = m_bTitleBar;
    // A system menu is stored only together with a title bar. With the title bar off and a still
    // ticked but disabled system menu box, false is stored, while the page's own m_bSystemMenu
    // keeps the tick.
    m_settings.m_bSystemMenu = m_bTitleBar && m_bSystemMenu;
    m_settings.m_bClientEdge = m_bClientEdge;
    m_settings.m_strDefaultTitle = m_strTitle;
    m_settings.m_nDefaultWidth = m_nWidth;
    m_settings.m_nDefaultHeight = m_nHeight;
    // An empty list has no current item, so the frame number loaded from the settings is kept
    // instead of becoming 0.
    if (m_pFirstFrame->currentIndex() >= 0)
        m_nFirstFrame = m_pFirstFrame->currentData().toInt();
    m_settings.m_nFirstFrame = std::int16_t(m_nFirstFrame);
}

void CSettingsPageOne::OnHelp()
{
    m_env.LaunchTutorial(6);
}

}  // namespace designer
