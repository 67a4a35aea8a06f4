#pragma once

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace designer {

class CPropertyEnvironment;

// What the object property dialogs share: the set-up from their template,
// controls placed in dialog units in the template's (tab) order, and the
// OK, Cancel and Help row that ends it.
class CPropertyDialog : public QDialog {
protected:
    CPropertyDialog(CPropertyEnvironment& env, int templateId, const QString& title, const QSize& units, QWidget* parent);

    QLabel* AddLabel(const char* text, const QRect& units);
    // A push button that leaves Return to OK.
    QPushButton* AddButton(int id, const char* text, const QRect& units);
    // An edit taking digits only.
    QLineEdit* AddNumberEdit(int id, const QRect& units);
    // OK (the default, named IDOK), Cancel (IDCANCEL) and Help (helpId,
    // opening helpTopic), each of the templates' button size at its corner.
    void AddOkCancelHelp(QPoint ok, QPoint cancel, QPoint help, int helpId, int helpTopic);

    CPropertyEnvironment& m_env;
};

}  // namespace designer
