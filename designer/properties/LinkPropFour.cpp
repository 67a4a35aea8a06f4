/*
 * Edits a link's two sounds, mouse over and click, each with a check box, a file field, a browse
 * button and a play button. The link is only read, in the constructor; the edited values stay in
 * the page's members. ApplyEnabling ties each group's controls to its check box, and OnKillActive
 * checks both groups before the page is left.
 */
#include "designer/properties/LinkPropFour.h"

#include "resources/StringTables.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PropertyEnvironment.h"
#include "designer/properties/SheetSoundButton.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace designer {

CLinkPropFour::CLinkPropFour(CPropertyEnvironment& env, const ObjectProps& link)
    : CPropertySheetPage(env.Boxes(), DesignerStrings().Text(strings::designer::kLinkSoundPage), QSize(244, 131)),
      m_bHasOverSound(link.hasOverSound),
      m_strOverSound(link.overSound),
      m_bHasClickSound(link.hasClickSound),
      m_strClickSound(link.clickSound),
      m_env(env)
{
}

void CLinkPropFour::OnInitDialog()
{
    AddGroupBox("Mouse Over", 4, 3, 235, 58);
    AddLabel("Sound played when the mouse enters this link.", 10, 15, 225);
    m_over.has = AddCheckBox(kHasOverSound, "Has Sound", 10, 30);
    m_over.file = AddEdit(kOverSound, 10, 43, 190);
    m_over.browse = AddButton(kBrowseOver, "...", 201, 42, 14);
    m_over.play = AddPlayButton(m_env.Sounds(), kPlayOver, "Play Mouseover", m_strOverSound, 217, 42);
    AddGroupBox("Mouse Click", 4, 64, 235, 58);
    AddLabel("Sound played when this link is clicked.", 10, 75, 225);
    m_click.has = AddCheckBox(kHasClickSound, "Has Sound", 10, 89);
    m_click.file = AddEdit(kClickSound, 10, 102, 190);
    m_click.browse = AddButton(kBrowseClick, "...", 201, 102, 14);
    m_click.play = AddPlayButton(m_env.Sounds(), kPlayClick, "Click Sound", m_strClickSound, 217, 102);

    ShowValues();
    // Has to come after ShowValues: it begins by reading the controls, and fields still blank
    // would replace the link's values in the members.
    ApplyEnabling();
    connect(m_over.has, &QCheckBox::clicked, this, &CLinkPropFour::ApplyEnabling);
    connect(m_click.has, &QCheckBox::clicked, this, &CLinkPropFour::ApplyEnabling);
    connect(m_over.browse, &QPushButton::clicked, this,
            [this] { BrowseInto(m_env.Dialogs(), m_strOverSound, FileKind::kSound); });
    connect(m_click.browse, &QPushButton::clicked, this,
            [this] { BrowseInto(m_env.Dialogs(), m_strClickSound, FileKind::kSound); });
}

void CLinkPropFour::Exchange(CFieldExchange& dx)
{
    dx.Check(m_over.has, m_bHasOverSound);
    dx.Text(m_over.file, m_strOverSound, kTextLimit);
    dx.Check(m_click.has, m_bHasClickSound);
    dx.Text(m_click.file, m_strClickSound, kTextLimit);
}


void CLinkPropFour::ApplyEnabling()
{
    // Brings the flags up to date with the box just clicked, since the loop below goes by the
    // members and not by the boxes.
    ReadControls();
    // The pairs hold pointers, so the loop works on the page's own groups. The check box is left
    // out, or a sound switched off could not be switched on again.
    for (const auto& [group, on] : {std::pair{&m_over, m_bHasOverSound}, std::pair{&m_click, m_bHasClickSound}}) {
        group->file->setEnabled(on);
        group->browse->setEnabled(on);
        group->play->setEnabled(on);
    }
}

bool CLinkPropFour::OnKillActive()
{
    if (!ReadControls())
        return false;
    // The mouse over sound is checked first, and a failure there skips the click sound, so one
    // field at a time is reported.
    return CheckSoundNamed(m_bHasOverSound, m_strOverSound, m_over.file) &&
           CheckSoundNamed(m_bHasClickSound, m_strClickSound, m_click.file);
}

void CLinkPropFour::OnHelp()
{
    m_env.LaunchTutorial(42);
}

}  // namespace designer
