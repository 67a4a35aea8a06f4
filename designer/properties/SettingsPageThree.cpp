#include "designer/properties/SettingsPageThree.h"

#include "ConsoleSettings.h"
#include "StringTables.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/SheetSoundButton.h"
#include "designer/shell/DesignerApp.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace designer {

CSettingsPageThree::CSettingsPageThree(CDesignerApp& app, ConsoleSettings& settings)
    : CPropertySheetPage(DesignerStrings().Text(61311), QSize(236, 118)),
      m_bHasSound(settings.m_bStartupSound),
      // A sound switched off is not kept: the page starts empty then.
      m_strSound(settings.m_bStartupSound ? settings.m_strStartupSound : std::string()),
      m_app(app),
      m_settings(settings)
{
}

void CSettingsPageThree::OnInitDialog()
{
    m_pHasSound = AddCheckBox(kHasSound, "Has Startup Sound", 7, 22);
    AddLabel(".wav File:", 7, 38);
    m_pSound = AddEdit(kSound, 7, 49, 183);
    m_pBrowse = AddButton(kBrowse, "...", 191, 48, 14);
    m_pPlay = new CSheetSoundButton(
        [this]() -> std::optional<std::string> {
            if (!ReadControls())
                return std::nullopt;
            return m_strSound;
        },
        this);
    m_pPlay->setObjectName(QString::number(kPlay));
    m_pPlay->setAccessibleName(QStringLiteral("Play Mouseover"));
    m_pPlay->move(Place(205, 48, 0, 0).topLeft());
    m_pPlay->show();

    ShowValues();
    connect(m_pHasSound, &QCheckBox::clicked, this, &CSettingsPageThree::ApplyEnabling);
    connect(m_pBrowse, &QPushButton::clicked, this, [this] {
        if (!ReadControls())
            return;
        if (const std::optional<std::string> chosen = BrowseSound(m_strSound, kTextLimit)) {
            m_strSound = *chosen;
            ShowValues();
        }
    });
}

void CSettingsPageThree::Exchange(CFieldExchange& dx)
{
    dx.Check(m_pHasSound, m_bHasSound);
    dx.Text(m_pSound, m_strSound, kTextLimit);
}

void CSettingsPageThree::ShowValues()
{
    CFieldExchange dx(CFieldExchange::kShow);
    Exchange(dx);
}

bool CSettingsPageThree::ReadControls()
{
    CFieldExchange dx(CFieldExchange::kRead);
    Exchange(dx);
    return !dx.Failed();
}

void CSettingsPageThree::ApplyEnabling()
{
    ReadControls();
    m_pSound->setEnabled(m_bHasSound);
    m_pBrowse->setEnabled(m_bHasSound);
    m_pPlay->setEnabled(m_bHasSound);
}

void CSettingsPageThree::OnSetActive()
{
    ApplyEnabling();
}

bool CSettingsPageThree::OnKillActive()
{
    return ReadControls() && CheckSoundNamed(m_bHasSound, m_strSound, m_pSound);
}

void CSettingsPageThree::OnOK()
{
    ReadControls();
    m_settings.m_bStartupSound = m_bHasSound;
    m_settings.m_strStartupSound = m_strSound;
}

void CSettingsPageThree::OnHelp()
{
    m_app.LaunchTutorial(9);
}

}  // namespace designer
