#pragma once

#include "designer/builder/BuildPaths.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace designer {

class CBuildEnvironment;

// "Data File Location": where Build Console puts the console. It shows
// the build folder and the paths in it, takes the name of a new folder to
// make inside the base folder ("..." chooses another base folder) and the
// program file's name, and on Build checks them, asks before an existing
// folder's files are overwritten and makes a new folder. Accepted, its
// paths are where the build goes.
class CBuildDlg : public QDialog {
public:
    CBuildDlg(CBuildPaths paths, CBuildEnvironment& env, QWidget* parent = nullptr);

    const CBuildPaths& Paths() const { return m_paths; }
    // Whether the build also writes a disc image of the console folder
    // (CDiscImage::BesideFolder).
    bool WritesDiscImage() const;

    // The boxes by their control numbers.
    static constexpr int kBuildDir = 1105;
    static constexpr int kDataFile = 1107;
    static constexpr int kProgramDir = 1108;
    static constexpr int kArchiveFile = 1109;
    static constexpr int kNewFolder = 1110;
    static constexpr int kProgramFile = 1111;
    static constexpr int kAutoplayFile = 1112;
    static constexpr int kDiscImage = 1113;
    static constexpr int kBrowse = 1028;
    static constexpr int kHelp = 10001;

    // Build (the dialog's OK).
    void accept() override;

private:
    QLineEdit* AddBox(int id, bool readOnly, int x, int y, int width);
    void AddLabel(const char* text, int x, int y, int width);
    QPushButton* AddButton(int id, const char* text, int x, int y, int width);
    QRect DialogRect(int x, int y, int width, int height) const;

    void FieldsToControls();
    void ControlsToFields();
    void OnNewFolderChanged();
    void OnBrowse();
    void Refuse(const BuildRefusal& refusal);

    CBuildPaths m_paths;
    CBuildEnvironment& m_env;
    QLineEdit* m_pDataFile;
    QLineEdit* m_pBuildDir;
    QLineEdit* m_pArchiveFile;
    QLineEdit* m_pProgramDir;
    QLineEdit* m_pNewFolder;
    QLineEdit* m_pProgramFile;
    QLineEdit* m_pAutoplayFile;
    QCheckBox* m_pDiscImage;
    int m_nBaseX = 6;
    int m_nBaseY = 13;
    bool m_bUpdating = false;
};

}  // namespace designer
