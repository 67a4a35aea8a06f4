/*
 * Edits the default background image, its transparency and the default colour on copies held by
 * the page, and stores them in the settings on OK. Text and check box pass through Exchange, while
 * the colour lives in m_crColor and is changed through its button. Leaving the page needs both
 * readable controls and an image name that passes the bitmap check.
 */
#include "designer/properties/SettingsPageTwo.h"

#include "model/ConsoleSettings.h"
#include "resources/StringTables.h"
#include "designer/properties/ColorButton.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/properties/PropertyEnvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace designer {

CSettingsPageTwo::CSettingsPageTwo(CPropertyEnvironment& env, ConsoleSettings& settings)
    : CPropertySheetPage(env.Boxes(), DesignerStrings().Text(strings::designer::kBackgroundPage), QSize(236, 118)),
      m_strImage(settings.m_defaultBg.Name()),
      m_bTransparent(settings.m_bDefaultBgTransparent),
      m_crColor(settings.m_crDefaultBg),
      m_env(env),
      m_settings(settings)
{
}

void CSettingsPageTwo::OnInitDialog()
{
    AddLabel("Default Background Image:", 7, 16);
    m_pImage = AddEdit(kImage, 15, 27, 198);
    QPushButton* browse = AddButton(kBrowse, "...", 215, 27, 14, 12);
    m_pTransparent = AddCheckBox(kTransparent, "BG Image Uses Transparency", 7, 48);
    AddLabel("Default Background Color:", 7, 65);
    // This can run before the colour button exists, because Exchange touches only the image field
    // and the check box.
    ShowValues();

    m_pColor = AddColorButton(kColor, 102, 65, m_crColor);

    connect(browse, &QPushButton::clicked, this, [this] { BrowseBitmapInto(m_env, m_strImage); });
    connect(m_pColor, &QPushButton::clicked, this,
            [this] { ChooseColorFor(m_env.PropertyEditors(), m_pColor, m_crColor); });
}

void CSettingsPageTwo::Exchange(CFieldExchange& dx)
{
    dx.Text(m_pImage, m_strImage, kTextLimit);
    dx.Check(m_pTransparent, m_bTransparent);
}


void CSettingsPageTwo::OnSetActive()
{
    // OnInitDialog has its own ShowValues call, so the first activation just sets the flag; later
    // ones write the members to the controls again.
    if (m_bShown)
        ShowValues();
    m_bShown = true;
}

bool CSettingsPageTwo::OnKillActive()
{
    // The order matters: reading first brings m_strImage up to date, and the bitmap check is
    // skipped when reading fails.
    return ReadControls() && CFieldExchange::CheckBitmap(m_env.Boxes(), m_env.Catalog(), m_strImage, m_pImage);
}

void CSettingsPageTwo::OnOK()
{
    ReadControls();
    m_settings.SetDefaultBackground(m_env.Resolver(), m_strImage);
    m_settings.m_crDefaultBg = m_crColor;
    m_settings.m_bDefaultBgTransparent = m_bTransparent;
}

void CSettingsPageTwo::OnHelp()
{
    m_env.LaunchTutorial(7);
}

}  // namespace designer
