/*
 * Builds the preferences form from the stored settings and writes them back only on OK. The
 * constructor copies each setting into a control; editing changes just the controls until accept()
 * stores all four values. Cancel goes to QDialog::reject, so nothing is written.
 */
#include "designer/shell/PreferencesDlg.h"

#include "resources/StringTables.h"
#include "designer/properties/DialogUnits.h"
#include "designer/shell/Autosave.h"
#include "designer/shell/DesignerSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace designer {

namespace {

QString Text(int id)
{
    return QString::fromStdString(DesignerStrings().Text(id));
}

}  // namespace

CPreferencesDlg::CPreferencesDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(Text(strings::designer::kPreferencesTitle));
    m_pInterval = new QSpinBox(this);
    m_pInterval->setObjectName(QStringLiteral("autosaveInterval"));
    // The range comes before the value because a spin box clamps setValue to its current range, by
    // default 0 to 99: a stored 600 would otherwise show as 99.
    m_pInterval->setRange(0, kMaxInterval);
    // A stored interval of 7200 shows as 3600, and OK then stores 3600 even if the box was not
    // touched.
    m_pInterval->setValue(std::min(CAutosave::IntervalSeconds(), kMaxInterval));
    m_pBackup = new QCheckBox(Text(strings::designer::kKeepBackupOption), this);
    m_pBackup->setObjectName(QStringLiteral("keepBackup"));
    m_pBackup->setChecked(KeepBackupOnSave());
    auto* label = new QLabel(Text(strings::designer::kAutosaveIntervalLabel), this);
    label->setBuddy(m_pInterval);
    m_pDither = new QComboBox(this);
    m_pDither->setObjectName(QStringLiteral("importDither"));
    m_pDither->addItems({Text(strings::designer::kDiffusionDithering), Text(strings::designer::kOrderedDithering),
                         Text(strings::designer::kNoDithering)});  // in the order of CPaletteConverter::Dither
    // The enum's value serves as the list index, so the items must keep the enum's order here and
    // in accept().
    m_pDither->setCurrentIndex(static_cast<int>(ImportDither()));
    auto* ditherLabel = new QLabel(Text(strings::designer::kDitheringLabel), this);
    ditherLabel->setBuddy(m_pDither);
    m_pGrid = new QSpinBox(this);
    m_pGrid->setObjectName(QStringLiteral("gridSpacing"));
    m_pGrid->setRange(2, 256);
    m_pGrid->setValue(GridSpacing());
    auto* gridLabel = new QLabel(Text(strings::designer::kGridSpacingLabel), this);
    gridLabel->setBuddy(m_pGrid);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // QDialog::accept is virtual, so this connection reaches the override below.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_pInterval);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(m_pBackup);
    auto* ditherRow = new QHBoxLayout;
    ditherRow->addWidget(ditherLabel);
    ditherRow->addWidget(m_pDither);
    layout->addLayout(ditherRow);
    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(gridLabel);
    gridRow->addWidget(m_pGrid);
    layout->addLayout(gridRow);
    layout->addWidget(buttons);
    // The dialog stays at its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FocusFirstControl(this);
}

void CPreferencesDlg::accept()
{
    CAutosave::SetIntervalSeconds(m_pInterval->value());
    SetKeepBackupOnSave(m_pBackup->isChecked());
    // A combo box without a selection gives index -1, which the clamp turns into 0, the first
    // item.
    SetImportDither(static_cast<CPaletteConverter::Dither>(std::clamp(m_pDither->currentIndex(), 0, 2)));
    SetGridSpacing(m_pGrid->value());
    // Closes the dialog with the Accepted result, after the settings are stored, so code that runs
    // on that result finds the new values.
    QDialog::accept();
}

}  // namespace designer
