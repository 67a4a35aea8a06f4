#include "designer/properties/FramePropTwo.h"

#include "ConsoleFrame.h"
#include "StringTables.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/SheetSoundButton.h"
#include "designer/shell/DesignerApp.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace designer {

CFramePropTwo::CFramePropTwo(CDesignerApp& app, CConsoleFrame& frame)
    : CPropertySheetPage(DesignerStrings().Text(61314), QSize(275, 126)),
      m_bHasSound(frame.m_bHasSound),
      m_strSound(frame.m_strSound),
      m_app(app),
      m_frame(frame)
{
}

void CFramePropTwo::OnInitDialog()
{
    m_pHasSound = AddCheckBox(kHasSound, "Has Sound", 7, 22, 91);
    AddLabel(".wav File (played when frame is shown):", 7, 38);
    m_pSound = AddEdit(kSound, 13, 49, 204);
    m_pBrowse = AddButton(kBrowse, "...", 219, 48, 14);
    m_pPlay = new CSheetSoundButton(
        [this]() -> std::optional<std::string> {
            if (!ReadControls())
                return std::nullopt;
            return m_strSound;
        },
        this);
    m_pPlay->setObjectName(QString::number(kPlay));
    m_pPlay->setAccessibleName(QStringLiteral("Play Mouseover"));
    m_pPlay->move(Place(233, 48, 0, 0).topLeft());
    m_pPlay->show();

    ShowValues();
    ApplyEnabling();
    connect(m_pHasSound, &QCheckBox::clicked, this, &CFramePropTwo::ApplyEnabling);
    connect(m_pBrowse, &QPushButton::clicked, this, [this] {
        if (!ReadControls())
            return;
        if (const std::optional<std::string> chosen = BrowseSound(m_strSound)) {
            m_strSound = *chosen;
            ShowValues();
        }
    });
}

void CFramePropTwo::Exchange(CFieldExchange& dx)
{
    dx.Check(m_pHasSound, m_bHasSound);
    dx.Text(m_pSound, m_strSound, kTextLimit);
}

void CFramePropTwo::ShowValues()
{
    CFieldExchange dx(CFieldExchange::kShow);
    Exchange(dx);
}

bool CFramePropTwo::ReadControls()
{
    CFieldExchange dx(CFieldExchange::kRead);
    Exchange(dx);
    return !dx.Failed();
}

void CFramePropTwo::ApplyEnabling()
{
    ReadControls();
    m_pSound->setEnabled(m_bHasSound);
    m_pBrowse->setEnabled(m_bHasSound);
    m_pPlay->setEnabled(m_bHasSound);
}

bool CFramePropTwo::OnKillActive()
{
    return ReadControls() && CheckSoundNamed(m_bHasSound, m_strSound, m_pSound);
}

void CFramePropTwo::OnOK()
{
    ReadControls();
    m_frame.m_bHasSound = m_bHasSound;
    // Switched off, the frame keeps its file name for the next time.
    if (m_bHasSound)
        m_frame.SetSoundFile(m_strSound.c_str());
}

void CFramePropTwo::OnHelp()
{
    m_app.LaunchTutorial(12);
}

}  // namespace designer
