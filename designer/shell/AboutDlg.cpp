/*
 * Builds a fixed-size box that shows the program's icon, name and version. The constructor turns
 * the version into its shown form once, keeps it in m_strVersion and fills the read-only field
 * from that, so Version() and the field agree. The two static functions hand straight on to
 * CProgramVersion, and one of them supplies the constructor's default version.
 */
#include "designer/shell/AboutDlg.h"

#include "designer/art/DesignerArt.h"
#include "designer/properties/DialogUnits.h"
#include "platform/core/ProgramVersion.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace designer {

namespace {

// As much of a version as the program's version record holds.
constexpr std::size_t kMaxVersion = 128;

}  // namespace

CAboutDlg::CAboutDlg(QWidget* parent, std::optional<std::string> fileVersion) : QDialog(parent)
{
    // The cut comes before the commas are replaced, and a shorter version passes whole. Only
    // commas change, so "1, 0, 0, 9" shows as "1. 0. 0. 9" with its spaces kept; kUnknownVersion
    // has no comma and stays as it is.
    std::string version = fileVersion ? fileVersion->substr(0, kMaxVersion) : kUnknownVersion;
    std::replace(version.begin(), version.end(), ',', '.');
    m_strVersion = QString::fromStdString(version);

    setWindowTitle(QStringLiteral("About Ombrix Developer"));
    auto* icon = new QLabel(this);
    icon->setPixmap(DesignerIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);
    auto* name = new QLabel(QStringLiteral("Ombrix Developer"), this);
    auto* versionLabel = new QLabel(QStringLiteral("Version:"), this);
    auto* versionBox = new QLineEdit(m_strVersion, this);
    versionBox->setObjectName(QStringLiteral("version"));
    versionBox->setReadOnly(true);
    versionLabel->setBuddy(versionBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    // Nothing to fill in: the box opens on OK.
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* versionRow = new QHBoxLayout;
    versionRow->addWidget(versionLabel);
    versionRow->addWidget(versionBox, 1);
    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addLayout(versionRow);
    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addLayout(texts, 1);
    // The inner layouts were made without a parent and get one when they are added, so the dialog
    // owns everything here.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    FocusFirstControl(this);
}

std::optional<std::string> CAboutDlg::FileVersionOf(std::string_view projectVersion)
{
    return CProgramVersion::FileVersionOf(projectVersion);
}

std::optional<std::string> CAboutDlg::CompiledFileVersion()
{
    return CProgramVersion::CompiledFileVersion();
}

}  // namespace designer
