#include "designer/properties/ImagePropDlg.h"

#include "Dib.h"
#include "FileDialogs.h"
#include "MessageBox.h"
#include "QtStoredText.h"
#include "RecordField.h"
#include "ResourceCatalog.h"
#include "StringTables.h"
#include "designer/properties/DialogUnits.h"
#include "designer/properties/FieldExchange.h"
#include "designer/shell/DesignerApp.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace designer {

namespace {

const std::string& Caption()
{
    return DesignerStrings().Text(57344);
}

// The default extension as the file dialogs take it: without its dot.
std::string WithoutDot(const std::string& extension)
{
    return !extension.empty() && extension.front() == '.' ? extension.substr(1) : extension;
}

}  // namespace

CImagePropDlg::CImagePropDlg(CDesignerApp& app, const ObjectProps& initial, QWidget* parent)
    : QDialog(parent), m_app(app)
{
    const bool newImage = IsNewImage(initial);
    m_result.type = initial.type;
    m_result.rect = initial.rect;
    m_strImage = newImage ? std::string() : initial.imageFile;
    // A new image starts without a hilite image: a path typed and Return places it.
    m_bHasHilite = !newImage && initial.hasHiliteImage;
    m_strHilite = newImage || !initial.hasHiliteImage ? std::string() : initial.hiliteImageFile;
    m_bTransparent = !newImage && initial.transparent;
    m_nLeft = initial.rect.left;
    m_nTop = initial.rect.top;

    SetUpDialog(this, 134, QStringLiteral("Image Properties"), {280, 98});
    const auto label = [this](const char* text, const QRect& units) {
        PlaceControl(new QLabel(QString::fromUtf8(text), this), 0, units);
    };
    const auto button = [this](int id, const char* text, const QRect& units) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        PlaceControl(b, id, units);
        b->setAutoDefault(false);
        return b;
    };
    label("Image:", {8, 9, 38, kLabelHeightUnits});
    m_pImage = new QLineEdit(this);
    PlaceControl(m_pImage, kImage, {47, 7, 210, 12});
    QPushButton* browseImage = button(kBrowseImage, "...", {259, 7, 14, 12});
    label("Hilite Image:", {7, 26, 40, kLabelHeightUnits});
    m_pHilite = new QLineEdit(this);
    PlaceControl(m_pHilite, kHilite, {47, 24, 210, 12});
    m_pBrowseHilite = button(kBrowseHilite, "...", {259, 23, 14, 14});
    m_pHasHilite = new QCheckBox(QStringLiteral("Has Highlight Image"), this);
    PlaceControl(m_pHasHilite, kHasHilite, {7, 43, 81, 10});
    m_pTransparent = new QCheckBox(QStringLiteral("Image Uses Transparency"), this);
    PlaceControl(m_pTransparent, kTransparent, {103, 43, 99, 10});
    label("Left:", {7, 61, 23, kLabelHeightUnits});
    m_pLeft = new QLineEdit(this);
    PlaceControl(m_pLeft, kLeft, {31, 59, 27, 12});
    CFieldExchange::AcceptDigitsOnly(m_pLeft);
    label("Top:", {7, 77, 23, kLabelHeightUnits});
    m_pTop = new QLineEdit(this);
    PlaceControl(m_pTop, kTop, {31, 75, 27, 12});
    CFieldExchange::AcceptDigitsOnly(m_pTop);
    QPushButton* ok = button(1, "OK", {QPoint(112, 76), kButtonUnits});
    ok->setObjectName(QStringLiteral("IDOK"));
    ok->setDefault(true);
    QPushButton* cancel = button(2, "Cancel", {QPoint(167, 76), kButtonUnits});
    cancel->setObjectName(QStringLiteral("IDCANCEL"));
    QPushButton* help = button(kHelp, "Help", {QPoint(223, 76), kButtonUnits});

    connect(ok, &QPushButton::clicked, this, &CImagePropDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CImagePropDlg::reject);
    connect(help, &QPushButton::clicked, this, [this] { m_app.LaunchTutorial(kHelpTopic); });
    connect(browseImage, &QPushButton::clicked, this, [this] { Browse(m_pImage); });
    connect(m_pBrowseHilite, &QPushButton::clicked, this, [this] { Browse(m_pHilite); });
    connect(m_pHasHilite, &QCheckBox::clicked, this, [this] { ApplyHiliteState(); });

    Exchange(false);
    ApplyHiliteState();
    FocusFirstControl(this);
}

bool CImagePropDlg::Exchange(bool read)
{
    CFieldExchange dx(read ? CFieldExchange::kRead : CFieldExchange::kShow);
    dx.Text(m_pImage, m_strImage, kRecordNameLimit);
    dx.Text(m_pHilite, m_strHilite, kRecordNameLimit);
    dx.Check(m_pHasHilite, m_bHasHilite);
    dx.Check(m_pTransparent, m_bTransparent);
    dx.Integer(m_pLeft, m_nLeft, 0, kMaxPosition);
    dx.Integer(m_pTop, m_nTop, 0, kMaxPosition);
    return !dx.Failed();
}

void CImagePropDlg::ApplyHiliteState()
{
    const bool enabled = m_pHasHilite->isChecked();
    m_pHilite->setEnabled(enabled);
    m_pBrowseHilite->setEnabled(enabled);
    m_bHasHilite = enabled;
}

void CImagePropDlg::Browse(QLineEdit* target)
{
    // Both browse buttons start at the image's file as it is typed now;
    // the other fields keep what the user has typed.
    FileDialogRequest request;
    request.title = DesignerStrings().Text(61210);
    request.defaultExtension = WithoutDot(DesignerStrings().Text(61211));
    request.filter = DesignerStrings().Text(61212);
    request.initialPath = ToStored(m_pImage->text());
    const std::optional<std::string> path = CFileDialogs::Current().OpenFile(request);
    if (!path || !CFieldExchange::CheckPathLength(*path))
        return;
    target->setText(FromStored(*path));
}

void CImagePropDlg::Refuse(int message, QLineEdit* field)
{
    ShowMessage(DesignerStrings().Text(message), Caption());
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
}

bool CImagePropDlg::LoadBitmap(const std::string& name, QLineEdit* field)
{
    DibRejection why;
    if (m_app.Catalog().FindOrLoad(name, &why))
        return true;
    // A bitmap of a kind we do not take is explained first; then, for any
    // failure, which file it was.
    if (why.messageId != 0 && why.messageId != CResourceCatalog::kMessageNotLoaded)
        ShowMessage(DesignerStrings().Format(why.messageId, {why.insert}), Caption());
    ShowMessage(DesignerStrings().Format(CResourceCatalog::kMessageNotLoaded, {name}), Caption());
    field->setFocus(Qt::OtherFocusReason);
    field->selectAll();
    return false;
}

void CImagePropDlg::accept()
{
    if (!Exchange(true))
        return;
    if (m_strImage.empty()) {
        Refuse(61208, m_pImage);
        return;
    }
    if (!LoadBitmap(m_strImage, m_pImage))
        return;
    if (m_bHasHilite) {
        if (m_strHilite.empty()) {
            Refuse(61209, m_pHilite);
            return;
        }
        if (!LoadBitmap(m_strHilite, m_pHilite))
            return;
    }
    m_result.hasHiliteImage = m_bHasHilite;
    m_result.transparent = m_bTransparent;
    m_result.imageFile = m_strImage;
    m_result.hiliteImageFile = m_strHilite;
    const RECT r = m_result.rect;
    m_result.rect = {m_nLeft, m_nTop, m_nLeft + r.Width(), m_nTop + r.Height()};
    QDialog::accept();
}

}  // namespace designer
