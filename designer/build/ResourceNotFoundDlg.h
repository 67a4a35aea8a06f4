#pragma once

#include <QDialog>

#include <string>

class QLineEdit;
class CFileDialogs;
class CMessageBox;

namespace designer {

// "Resource Not Found": shown when a bitmap a project needs does not load.
// It names the file and takes the archive to restore it from ("..."
// chooses one); OK needs an archive.
class CResourceNotFoundDlg : public QDialog {
public:
    static constexpr int kResource = 1082;
    static constexpr int kArchive = 1083;
    static constexpr int kBrowse = 1088;
    static constexpr int kArchiveLimit = 255;

    CResourceNotFoundDlg(CMessageBox& boxes, CFileDialogs& dialogs, const std::string& archive,
                         const std::string& resource, QWidget* parent = nullptr);

    // The archive path in the box.
    std::string Archive() const;

    void accept() override;

private:
    void OnBrowse();

    CMessageBox& m_boxes;
    CFileDialogs& m_dialogs;
    QLineEdit* m_pResource;
    QLineEdit* m_pArchive;
};

}  // namespace designer
