#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QSpinBox;

namespace designer {

// Tools > Preferences: the autosave interval (0 for never), whether a save
// keeps the previous version as a backup, how pictures of other formats are
// dithered when they are imported and the editors' grid spacing, all kept
// in the designer's settings when the dialog is left with OK.
class CPreferencesDlg : public QDialog {
public:
    explicit CPreferencesDlg(QWidget* parent = nullptr);

    // The longest interval the box takes: an hour.
    static constexpr int kMaxInterval = 3600;

    QSpinBox* IntervalBox() const { return m_pInterval; }
    QCheckBox* BackupBox() const { return m_pBackup; }
    // Diffusion, ordered, none.
    QComboBox* DitherBox() const { return m_pDither; }
    QSpinBox* GridBox() const { return m_pGrid; }

    void accept() override;

private:
    QSpinBox* m_pInterval;
    QCheckBox* m_pBackup;
    QComboBox* m_pDither;
    QSpinBox* m_pGrid;
};

}  // namespace designer
