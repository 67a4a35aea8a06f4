/*
 * Lets the user edit an image record on copies and hands back a new record. The constructor fills
 * the members from the initial record, builds the controls, connects them and then shows the
 * values; Exchange serves both directions with one list of fields. Typing or browsing an image
 * path, or choosing another dithering, redraws the preview. The result gets its files, flags and
 * position only in accept, after all checks have passed.
 */
#include "designer/properties/ImagePropDlg.h"

#include "platform/gui/PictureLoader.h"
#include "platform/gui/QtStoredText.h"
#include "model/RecordField.h"
#include "designer/properties/DialogUnits.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PropertyEnvironment.h"
#include "designer/properties/PropertySheetPage.h"
#include "designer/shell/DesignerSettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <optional>

namespace designer {

CImagePropDlg::CImagePropDlg(CPropertyEnvironment& env, const ObjectProps& initial, QWidget* parent)
    : CPropertyDialog(env, 134, QStringLiteral("Image Properties"), {280, 160}, parent)
{
    // New means both no file name and an empty rectangle; a record with no name but a real size is
    // treated as an existing image, and its flags are kept.
    const bool newImage = IsNewImage(initial);
    m_result.type = initial.type;
    m_result.rect = initial.rect;
    m_strImage = newImage ? std::string() : initial.imageFile;
    // A new image starts without a hilite image: a path typed and Return places it.
    m_bHasHilite = !newImage && initial.hasHiliteImage;
    // A file name left in a record whose highlight is off is not shown.
    m_strHilite = newImage || !initial.hasHiliteImage ? std::string() : initial.hiliteImageFile;
    m_bTransparent = !newImage && initial.transparent;
    m_nLeft = initial.rect.left;
    m_nTop = initial.rect.top;

    AddLabel("Image:", {8, 9, 38, kLabelHeightUnits});
    m_pImage = new QLineEdit(this);
    PlaceControl(m_pImage, kImage, {47, 7, 210, 12});
    QPushButton* browseImage = AddButton(kBrowseImage, "...", {259, 7, 14, 12});
    // Reaching to the box, as wide as the words need.
    AddLabel("Hilite Image:", {5, 26, 42, kLabelHeightUnits});
    m_pHilite = new QLineEdit(this);
    PlaceControl(m_pHilite, kHilite, {47, 24, 210, 12});
    m_pBrowseHilite = AddButton(kBrowseHilite, "...", {259, 23, 14, 14});
    m_pHasHilite = new QCheckBox(QStringLiteral("Has Highlight Image"), this);
    PlaceControl(m_pHasHilite, kHasHilite, {7, 43, 81, 10});
    m_pTransparent = new QCheckBox(QStringLiteral("Image Uses Transparency"), this);
    PlaceControl(m_pTransparent, kTransparent, {103, 43, 99, 10});
    AddLabel("Left:", {7, 61, 23, kLabelHeightUnits});
    m_pLeft = AddNumberEdit(kLeft, {31, 59, 27, 12});
    // How a picture of another format is converted when it is browsed for.
    AddLabel("Dithering:", {103, 61, 38, kLabelHeightUnits});
    m_pDither = new QComboBox(this);
    m_pDither->addItems({QStringLiteral("Diffusion"), QStringLiteral("Ordered"), QStringLiteral("None")});
    m_pDither->setCurrentIndex(static_cast<int>(ImportDither()));  // the preferences' choice, for this dialog to change
    PlaceControl(m_pDither, kDither, {143, 59, 60, 12});
    AddLabel("Top:", {7, 77, 23, kLabelHeightUnits});
    m_pTop = AddNumberEdit(kTop, {31, 75, 27, 12});
    AddOkCancelHelp({112, 76}, {167, 76}, {223, 76}, kHelp, kHelpTopic);
    m_pPreview = AddLabel("", {7, 96, 266, 58});
    m_pPreview->setObjectName(QString::number(kPreview));
    m_pPreview->setAlignment(Qt::AlignCenter);
    m_pPreview->setFrameShape(QFrame::StyledPanel);

    connect(browseImage, &QPushButton::clicked, this, [this] { Browse(m_pImage); });
    connect(m_pBrowseHilite, &QPushButton::clicked, this, [this] { Browse(m_pHilite); });
    // clicked is sent for the user's clicks but not for setChecked, so the opening state needs its
    // own call below.
    connect(m_pHasHilite, &QCheckBox::clicked, this, [this] { ApplyHiliteState(); });
    connect(m_pImage, &QLineEdit::textChanged, this, [this] { ShowPreview(); });
    connect(m_pDither, &QComboBox::currentIndexChanged, this, [this] { ShowPreview(); });

    // Runs after the connections, so that putting a name into the image field sends textChanged
    // and draws the first preview.
    Exchange(false);
    // Must follow the showing of the values: it copies the check box into m_bHasHilite, and a box
    // not yet filled in would clear the flag.
    ApplyHiliteState();
    FocusFirstControl(this);
}

// Fields are read in this order, and the first refusal stops the rest. Members read before it
// already hold the new values, which does no harm to m_result because accept then returns without
// touching it.
bool CImagePropDlg::Exchange(bool read)
{
    CFieldExchange dx(m_env.Boxes(), read ? CFieldExchange::kRead : CFieldExchange::kShow);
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
    if (const std::optional<std::string> path =
            CPropertySheetPage::BrowseBitmap(m_env, ToStored(m_pImage->text()), kRecordNameLimit, kSelectBitmapImage,
                                             Dither()))
        target->setText(FromStored(*path));
}

CPaletteConverter::Dither CImagePropDlg::Dither() const
{
    static constexpr CPaletteConverter::Dither kByItem[] = {CPaletteConverter::Dither::Diffusion,
                                                            CPaletteConverter::Dither::Ordered,
                                                            CPaletteConverter::Dither::None};
    // The table follows the order of the items added to the box. With no current item the index is
    // -1, which the clamp turns into 0, Diffusion.
    return kByItem[std::clamp(m_pDither->currentIndex(), 0, 2)];
}

void CImagePropDlg::ShowPreview()
{
    const QString path = m_pImage->text();
    // This runs at each change of the text, so a path that is empty, half typed or names a folder
    // is not loaded; it just blanks the preview.
    const QImage picture = !path.isEmpty() && QFileInfo(path).isFile() ? CPictureLoader::Preview(path, Dither()) : QImage();
    if (picture.isNull()) {
        m_pPreview->clear();
        return;
    }
    // Shrunk to the box where it is larger, never enlarged: pixels stay pixels.
    const QSize room = m_pPreview->contentsRect().size();
    // One side too large is enough to scale, and the proportions are kept: in a box of 400 by 100,
    // a picture of 800 by 100 is shown as 400 by 50.
    const QImage shown = picture.width() > room.width() || picture.height() > room.height()
                             ? picture.scaled(room, Qt::KeepAspectRatio, Qt::FastTransformation)
                             : picture;
    m_pPreview->setPixmap(QPixmap::fromImage(shown));
}

void CImagePropDlg::accept()
{
    if (!Exchange(true))
        return;
    // Needed before the bitmap check, which lets an empty name pass.
    if (m_strImage.empty()) {
        CFieldExchange::Refuse(m_env.Boxes(), 61208, m_pImage);
        return;
    }
    if (!CFieldExchange::CheckBitmap(m_env.Boxes(), m_env.Catalog(), m_strImage, m_pImage))
        return;
    // With the highlight off its name is neither required nor loaded, though whatever the field
    // holds still goes into the result.
    if (m_bHasHilite) {
        if (m_strHilite.empty()) {
            CFieldExchange::Refuse(m_env.Boxes(), 61209, m_pHilite);
            return;
        }
        if (!CFieldExchange::CheckBitmap(m_env.Boxes(), m_env.Catalog(), m_strHilite, m_pHilite))
            return;
    }
    m_result.hasHiliteImage = m_bHasHilite;
    m_result.transparent = m_bTransparent;
    m_result.imageFile = m_strImage;
    m_result.hiliteImageFile = m_strHilite;
    const RECT r = m_result.rect;
    // Moves the rectangle without resizing it: {10, 20, 110, 70} with left 30 and top 5 becomes
    // {30, 5, 130, 55}. The empty rectangle of a new image stays empty at the chosen point.
    m_result.rect = {m_nLeft, m_nTop, m_nLeft + r.Width(), m_nTop + r.Height()};
    QDialog::accept();
}

}  // namespace designer
