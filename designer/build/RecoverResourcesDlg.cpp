/*
 * Lets the user choose an archive and pick the entries to restore from it; the restoring itself is
 * left to the caller. The constructor builds the controls, the first show fills the list, and
 * browsing changes the archive and fills the list again. m_strArchive is the path in use and the
 * read-only box merely displays it, so each change of the path is followed by ShowArchive and
 * FillList. OK gathers the selected names and closes only when there is at least one.
 */
#include "designer/build/RecoverResourcesDlg.h"

#include "platform/core/MessageBox.h"
#include "resources/StringTables.h"
#include "designer/build/ArchiveEntryName.h"
#include "designer/build/BuildEnvironment.h"
#include "designer/build/ResourceRecovery.h"
#include "designer/properties/DialogUnits.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace designer {

namespace {

// Items keep the name's bytes as the archive stores them.
constexpr int kNameRole = Qt::UserRole;

const std::string& Caption()
{
    return DesignerStrings().Text(57344);
}

}  // namespace

CRecoverResourcesDlg::CRecoverResourcesDlg(std::string archive, CBuildEnvironment& env, QWidget* parent)
    : QDialog(parent), m_strArchive(std::move(archive)), m_env(env)
{
    SetUpDialog(this, 169, QStringLiteral("Recover Resources"), QSize(246, 180));
    PlaceControl(new QLabel(QStringLiteral("Resource Archive:"), this), 0, QRect(7, 7, 232, 8));
    m_pArchive = new QLineEdit(this);
    m_pArchive->setReadOnly(true);
    // Limits only what the box displays: the archive is opened through m_strArchive, which keeps
    // its full length.
    m_pArchive->setMaxLength(kArchiveLimit);
    PlaceControl(m_pArchive, kArchive, QRect(7, 17, 208, 12));
    auto* browse = new QPushButton(QStringLiteral("..."), this);
    // Without this the button could become the default one when focused, and Enter would open the
    // file dialog instead of pressing OK.
    browse->setAutoDefault(false);
    PlaceControl(browse, kBrowse, QRect(219, 16, 20, 14));
    PlaceControl(new QLabel(QStringLiteral("Select resources to restore from archive:"), this), 0,
                 QRect(7, 35, 232, 8));
    m_pList = new QTreeWidget(this);
    PlaceControl(m_pList, kList, QRect(7, 45, 232, 110));
    m_pList->setRootIsDecorated(false);
    m_pList->setSortingEnabled(false);
    m_pList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pList->setHeaderLabels({QStringLiteral("Resources in Archive")});
    m_pList->header()->setSectionsClickable(false);
    m_pList->header()->setStretchLastSection(true);
    // The selection shows as strongly when the list does not have the focus.
    QPalette palette = m_pList->palette();
    for (QPalette::ColorRole role : {QPalette::Highlight, QPalette::HighlightedText})
        palette.setColor(QPalette::Inactive, role, palette.color(QPalette::Active, role));
    m_pList->setPalette(palette);
    const struct {
        int id;
        const char* text;
        int x;
    } buttons[] = {{1, "OK", 29}, {2, "Cancel", 98}, {kHelp, "Help", 167}};
    // Button 1 alone is the default. Its click goes to the accept() below, so the checks there run
    // before the dialog closes.
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.text), this);
        button->setAutoDefault(b.id == 1);
        button->setDefault(b.id == 1);
        PlaceControl(button, b.id, QRect(b.x, 160, 50, 14));
        if (b.id == 1)
            connect(button, &QPushButton::clicked, this, &CRecoverResourcesDlg::accept);
        else if (b.id == 2)
            connect(button, &QPushButton::clicked, this, &CRecoverResourcesDlg::reject);
        else
            connect(button, &QPushButton::clicked, this, [this] { m_env.LaunchTutorial(56); });
    }
    connect(browse, &QPushButton::clicked, this, &CRecoverResourcesDlg::OnBrowse);
    // A project never built has no archive yet: it shows as none chosen.
    if (CResourceRecovery::IsNoArchive(m_strArchive))
        m_strArchive = CResourceRecovery::Placeholder();
    ShowArchive();
    FocusFirstControl(this);
}

void CRecoverResourcesDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A show event can come again, for instance when the window is restored after being minimised.
    // The flag is set before the list is read, so neither such an event nor one during the message
    // box reads the archive twice.
    if (m_bOpened)
        return;
    m_bOpened = true;
    if (!FillList())
        ShowMessage(m_env.Boxes(), DesignerStrings().Format(61288, {m_strArchive}), Caption());
}

void CRecoverResourcesDlg::ShowArchive()
{
    m_pArchive->setText(QFile::decodeName(QByteArray::fromStdString(m_strArchive)));
}

bool CRecoverResourcesDlg::FillList()
{
    m_pList->clear();
    // Having no archive is not a failure: the list stays empty and no message follows.
    if (CResourceRecovery::IsNoArchive(m_strArchive))
        return true;
    std::vector<std::string> names;
    // names stays empty when the archive cannot be read, so a failure leaves an empty list and not
    // the entries of the archive before.
    const bool ok = CResourceRecovery::ListNames(m_strArchive, names);
    for (const std::string& name : names) {
        auto* item = new QTreeWidgetItem(m_pList, {CArchiveEntryName::Shown(name)});
        // The label is only for display. The stored bytes are what accept() returns and what the
        // restore compares with the archive's entries, so they must be kept unchanged.
        item->setData(0, kNameRole, QByteArray::fromStdString(name));
    }
    return ok;
}

std::vector<std::string> CRecoverResourcesDlg::ListedNames() const
{
    std::vector<std::string> names;
    // Reads the stored bytes of each row, not its label.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i)
        names.push_back(m_pList->topLevelItem(i)->data(0, kNameRole).toByteArray().toStdString());
    return names;
}

void CRecoverResourcesDlg::OnBrowse()
{
    // The placeholder is not a path, so the file dialog is given an empty start in its place.
    const bool none = CResourceRecovery::IsNoArchive(m_strArchive);
    const std::optional<std::string> chosen =
        CResourceRecovery::BrowseArchive(m_env.Dialogs(), none ? std::string() : m_strArchive);
    if (!chosen)
        return;
    // The new path stays even when its entries cannot be read; OK then stops at the empty
    // selection.
    m_strArchive = *chosen;
    ShowArchive();
    if (!FillList())
        ShowMessage(m_env.Boxes(),
                    "Failed to load the resource archive. \nProbable cause: The file is not an Ombrix resource "
                    "archive.\nThe file is corrupt.\nWrong Archive Version",
                    Caption());
}

void CRecoverResourcesDlg::accept()
{
    // This catches only an empty box. With a placeholder in it the list is empty, so the selection
    // check further down stops OK instead.
    if (m_pArchive->text().isEmpty()) {
        ShowMessage(m_env.Boxes(), DesignerStrings().Text(61270), Caption());
        m_pArchive->setFocus();
        return;
    }
    m_selected.clear();
    // The rows are walked from top to bottom rather than taken from selectedItems(), because the
    // restore goes through the archive once, forwards, and finds names only in the archive's
    // order.
    for (int i = 0; i < m_pList->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = m_pList->topLevelItem(i);
        if (item->isSelected())
            m_selected.push_back(item->data(0, kNameRole).toByteArray().toStdString());
    }
    if (m_selected.empty()) {
        ShowMessage(m_env.Boxes(), "You have not selected any resources to restore.", Caption());
        m_pList->setFocus();
        return;
    }
    QDialog::accept();
}

}  // namespace designer
