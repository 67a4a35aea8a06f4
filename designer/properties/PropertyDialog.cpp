/*
 * Builds the parts the property dialogs have in common. The constructor leaves the set-up to
 * SetUpDialog; a derived class then adds its controls through the helpers, which make widgets
 * owned by the dialog and hand them to PlaceControl. The OK, Cancel and Help row is added last,
 * since Qt's tab order follows the order of creation.
 */
#include "designer/properties/PropertyDialog.h"

#include "designer/properties/DialogUnits.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PropertyEnvironment.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace designer {

CPropertyDialog::CPropertyDialog(CPropertyEnvironment& env, int templateId, const QString& title, const QSize& units,
                                 QWidget* parent)
    : QDialog(parent), m_env(env)
{
    SetUpDialog(this, templateId, title, units);
}

QLabel* CPropertyDialog::AddLabel(const char* text, const QRect& units)
{
    auto* label = new QLabel(QString::fromUtf8(text), this);
    PlaceControl(label, 0, units);
    return label;
}

QPushButton* CPropertyDialog::AddButton(int id, const char* text, const QRect& units)
{
    auto* button = new QPushButton(QString::fromUtf8(text), this);
    PlaceControl(button, id, units);
    // Qt makes a dialog's push buttons auto-default, and one that has the focus would then take
    // Return from OK.
    button->setAutoDefault(false);
    return button;
}

QLineEdit* CPropertyDialog::AddNumberEdit(int id, const QRect& units)
{
    auto* edit = new QLineEdit(this);
    PlaceControl(edit, id, units);
    CFieldExchange::AcceptDigitsOnly(edit);
    return edit;
}

void CPropertyDialog::AddOkCancelHelp(QPoint ok, QPoint cancel, QPoint help, int helpId, int helpTopic)
{
    QPushButton* okButton = AddButton(1, "OK", {ok, kButtonUnits});
    okButton->setObjectName(QStringLiteral("IDOK"));
    // AddButton has switched auto-default off, so OK must be made the default explicitly.
    okButton->setDefault(true);
    QPushButton* cancelButton = AddButton(2, "Cancel", {cancel, kButtonUnits});
    cancelButton->setObjectName(QStringLiteral("IDCANCEL"));
    QPushButton* helpButton = AddButton(helpId, "Help", {help, kButtonUnits});

    // accept() is the dialog's own, with its checks.
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    // The topic is copied into the lambda, but m_env is reached through the dialog: the
    // environment has to outlive it.
    connect(helpButton, &QPushButton::clicked, this, [this, helpTopic] { m_env.LaunchTutorial(helpTopic); });
}

}  // namespace designer
