/*
 * Runs the image, text and colour dialogs modally. Each function builds its dialog on the stack
 * from the initial value, waits in exec, and returns the result only when the dialog was accepted;
 * otherwise the caller gets nothing and can leave its data as it was.
 */
#include "designer/properties/QtObjectDialogs.h"

#include "designer/properties/ColorDlg.h"
#include "designer/properties/ImagePropDlg.h"
#include "designer/properties/TextPropDlg.h"

namespace designer {

namespace {

QWidget* Owner(QWidget* parent)
{
    // The dialog belongs to the top-level window, not to the control that asked for it; without a
    // parent it has no owner.
    return parent ? parent->window() : nullptr;
}

}  // namespace

std::optional<ObjectProps> CQtObjectDialogs::RunImageDialog(CPropertyEnvironment& env, const ObjectProps& initial,
                                                            QWidget* parent)
{
    CImagePropDlg dialog(env, initial, Owner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // Taken while the dialog still exists; it is destroyed on return.
    return dialog.Result();
}

std::optional<TextDialogResult> CQtObjectDialogs::RunTextDialog(CPropertyEnvironment& env, const ObjectProps& initial,
                                                                QWidget* parent)
{
    CTextPropDlg dialog(env, initial, Owner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}

std::optional<COLORREF> CQtObjectDialogs::ChooseColor(CPropertyEnvironment& env, COLORREF initial, QWidget* parent)
{
    CColorDlg dialog(env, initial, Owner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Color();
}

}  // namespace designer
