/*
 * Asks for the archive from which one missing resource file can be restored. The resource's name
 * is only displayed, while the archive's path can be typed or browsed for; the box itself holds
 * the path, and Archive() reads it back after the dialog is accepted. No archive is opened here:
 * the caller does that with the returned path.
 */
#include "designer/build/ResourceNotFoundDlg.h"

#include "platform/core/MessageBox.h"
#include "resources/StringTables.h"
#include "designer/build/ResourceRecovery.h"
#include "designer/properties/DialogUnits.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace designer {

CResourceNotFoundDlg::CResourceNotFoundDlg(CMessageBox& boxes, CFileDialogs& dialogs, const std::string& archive,
                                           const std::string& resource, QWidget* parent)
    : QDialog(parent), m_boxes(boxes), m_dialogs(dialogs)
{
    SetUpDialog(this, 168, QStringLiteral("Resource Not Found"), QSize(246, 108));
    auto* intro = new QLabel(QStringLiteral("The resource file was not found in the specified location. You can use "
                                            "this dialog to attempt to restore the resource from a previously "
                                            "created Ombrix Archive."),
                             this);
    intro->setWordWrap(true);
    PlaceControl(intro, 0, QRect(7, 7, 232, 26));
    PlaceControl(new QLabel(QStringLiteral("Resource File:"), this), 0, QRect(7, 38, 232, 8));
    m_pResource = new QLineEdit(QFile::decodeName(QByteArray::fromStdString(resource)), this);
    // The name is fixed: the caller restores the name it passed in, not the text of this box.
    m_pResource->setReadOnly(true);
    PlaceControl(m_pResource, kResource, QRect(7, 48, 232, 12));
    PlaceControl(new QLabel(QStringLiteral("Resource Archive (.omr):"), this), 0, QRect(7, 64, 232, 8));
    m_pArchive = new QLineEdit(QFile::decodeName(QByteArray::fromStdString(archive)), this);
    m_pArchive->setMaxLength(kArchiveLimit);
    PlaceControl(m_pArchive, kArchive, QRect(7, 74, 208, 12));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    // Keeps Enter on OK even while this button has the focus.
    browse->setAutoDefault(false);
    PlaceControl(browse, kBrowse, QRect(219, 73, 20, 14));
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    PlaceControl(ok, 1, QRect(67, 90, 50, 14));
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setAutoDefault(false);
    PlaceControl(cancel, 2, QRect(129, 90, 50, 14));
    connect(browse, &QPushButton::clicked, this, &CResourceNotFoundDlg::OnBrowse);
    // accept is the override below, so pressing OK goes through its check before the dialog
    // closes.
    connect(ok, &QPushButton::clicked, this, &CResourceNotFoundDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CResourceNotFoundDlg::reject);
    FocusFirstControl(this);
}

std::string CResourceNotFoundDlg::Archive() const
{
    // encodeName undoes the decodeName used to fill the box, which gives the path back in the
    // bytes the file system uses. A typed path takes the same way.
    return QFile::encodeName(m_pArchive->text()).toStdString();
}

void CResourceNotFoundDlg::OnBrowse()
{
    // Browsing starts from the box's present text, typed or not. A cancelled dialog returns no
    // value and leaves the box as it was.
    if (const std::optional<std::string> chosen = CResourceRecovery::BrowseArchive(m_dialogs, Archive()))
        m_pArchive->setText(QFile::decodeName(QByteArray::fromStdString(*chosen)));
}

void CResourceNotFoundDlg::accept()
{
    // Only an empty path is refused here. One that names no readable archive is accepted and is
    // reported when the restore tries to open it.
    if (m_pArchive->text().isEmpty()) {
        ShowMessage(m_boxes, DesignerStrings().Text(61270), DesignerStrings().Text(57344));
        m_pArchive->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace designer
