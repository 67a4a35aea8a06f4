#pragma once

#include "model/ObjectProps.h"
#include "imaging/PaletteConverter.h"
#include "resources/StringNumbers.h"
#include "designer/properties/PropertyDialog.h"

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace designer {

class CPropertyEnvironment;

// "Image Properties": the bitmap of an image object, its highlight bitmap,
// whether it is drawn with transparency, and its position. OK proves that
// the named bitmaps load into the project's catalog (where they stay);
// the dialog changes no object itself.
class CImagePropDlg : public CPropertyDialog {
public:
    // initial: the image's record, or for a new image one that names no
    // file and whose (empty) rectangle sits at the clicked point.
    CImagePropDlg(CPropertyEnvironment& env, const ObjectProps& initial, QWidget* parent = nullptr);

    // A record for a new image: no file, an empty rectangle.
    static bool IsNewImage(const ObjectProps& props) { return props.imageFile.empty() && props.rect.IsEmpty(); }

    // After OK: the record's rectangle (its size kept) moved to the chosen
    // left and top, with the chosen files and flags; every other field
    // empty but the type.
    const ObjectProps& Result() const { return m_result; }

    // OK: checks the fields and the bitmaps, closes only when all pass.
    void accept() override;

    // The controls, by their numbers.
    static constexpr int kImage = 1027;
    static constexpr int kBrowseImage = 1028;
    static constexpr int kHilite = 1025;
    static constexpr int kBrowseHilite = 1026;
    static constexpr int kHasHilite = 1008;
    static constexpr int kTransparent = 1074;
    static constexpr int kLeft = 1057;
    static constexpr int kTop = 1056;
    static constexpr int kHelp = 10001;
    static constexpr int kHelpTopic = 23;
    // The browse dialogs' title.
    static constexpr int kSelectBitmapImage = strings::designer::kSelectBitmapImageTitle;
    // The image as the console will show it (after conversion).
    static constexpr int kPreview = 1100;
    // How a picture of another format is converted: "Diffusion", "Ordered", "None".
    static constexpr int kDither = 1101;
    static constexpr std::int32_t kMaxPosition = 2400;

private:
    bool Exchange(bool read);
    void ApplyHiliteState();
    void Browse(QLineEdit* target);
    void ShowPreview();
    CPaletteConverter::Dither Dither() const;

    ObjectProps m_result;
    std::string m_strImage;
    std::string m_strHilite;
    bool m_bHasHilite;
    bool m_bTransparent;
    std::int32_t m_nLeft;
    std::int32_t m_nTop;

    QLineEdit* m_pImage;
    QLineEdit* m_pHilite;
    QPushButton* m_pBrowseHilite;
    QCheckBox* m_pHasHilite;
    QCheckBox* m_pTransparent;
    QLineEdit* m_pLeft;
    QLineEdit* m_pTop;
    QLabel* m_pPreview;
    QComboBox* m_pDither;
};

}  // namespace designer
