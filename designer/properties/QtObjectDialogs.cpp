#include "designer/properties/QtObjectDialogs.h"

#include "designer/properties/ColorDlg.h"
#include "designer/properties/ImagePropDlg.h"
#include "designer/properties/TextPropDlg.h"

namespace designer {

namespace {

QWidget* Owner(QWidget* parent)
{
    return parent ? parent->window() : nullptr;
}

}  // namespace

std::optional<ObjectProps> CQtObjectDialogs::RunImageDialog(CDesignerApp& app, const ObjectProps& initial,
                                                            QWidget* parent)
{
    CImagePropDlg dialog(app, initial, Owner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}

std::optional<TextDialogResult> CQtObjectDialogs::RunTextDialog(CDesignerApp& app, const ObjectProps& initial,
                                                                QWidget* parent)
{
    CTextPropDlg dialog(app, initial, Owner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Result();
}

std::optional<COLORREF> CQtObjectDialogs::ChooseColor(CDesignerApp& app, COLORREF initial, QWidget* parent)
{
    CColorDlg dialog(app, initial, Owner(parent));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Color();
}

}  // namespace designer
