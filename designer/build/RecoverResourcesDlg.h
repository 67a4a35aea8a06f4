#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QTreeWidget;

namespace designer {

class CBuildEnvironment;

// "Recover Resources": lists the entries of an archive ("..." chooses
// another) and takes the ones to restore. Accepted, Selected() holds the
// chosen names in list order, as the archive stores them.
class CRecoverResourcesDlg : public QDialog {
public:
    static constexpr int kArchive = 1083;
    static constexpr int kBrowse = 1088;
    static constexpr int kList = 1101;
    static constexpr int kHelp = 1102;
    static constexpr int kArchiveLimit = 255;

    CRecoverResourcesDlg(std::string archive, CBuildEnvironment& env, QWidget* parent = nullptr);

    const std::string& Archive() const { return m_strArchive; }
    const std::vector<std::string>& Selected() const { return m_selected; }
    // The list's names in order, as shown.
    std::vector<std::string> ListedNames() const;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Lists the archive's entries; false when it cannot be read.
    bool FillList();
    void OnBrowse();
    void ShowArchive();

    std::string m_strArchive;
    std::vector<std::string> m_selected;
    CBuildEnvironment& m_env;
    QLineEdit* m_pArchive;
    QTreeWidget* m_pList;
    bool m_bOpened = false;
};

}  // namespace designer
