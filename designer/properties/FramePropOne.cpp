/*
 * Edits a frame's title, background and size on copies: the constructor takes them from the frame,
 * Exchange moves them to and from the controls, and the frame is written only from OnOK.
 * OnInitDialog must run before any exchange, since it makes the controls that Exchange names.
 * OnKillActive reads the fields and tries the bitmap; OnOK reads once more, writes the background
 * and title, shows the frame's editor and ends with the resizing.
 */
#include "designer/properties/FramePropOne.h"

#include "model/ConsoleFrame.h"
#include "model/ConsoleSettings.h"
#include "resources/StringTables.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/properties/ColorButton.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/properties/PropertyEnvironment.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>

namespace designer {

CFramePropOne::CFramePropOne(CPropertyEnvironment& env, CConsoleFrame& frame)
    : CPropertySheetPage(env.Boxes(), DesignerStrings().Text(strings::designer::kFrameBackgroundPage), QSize(275, 126)),
      m_strTitle(frame.m_strTitle),
      m_strImage(frame.Background().GetImageName()),
      m_bTransparent(frame.Background().m_bTransparent),
      m_bUseDefault(frame.Background().m_bUseDefault),
      m_crColor(frame.Background().GetColor()),
      m_nWidth(frame.m_nWidth),
      m_nHeight(frame.m_nHeight),
      m_env(env),
      m_frame(frame)
{
}

void CFramePropOne::OnInitDialog()
{
    AddLabel("Frame Title:", 7, 7);
    m_pTitle = AddEdit(kTitle, 16, 17, 236);
    AddLabel("Background Image:", 7, 32);
    m_pImage = AddEdit(kImage, 16, 43, 236);
    QPushButton* browse = AddButton(kBrowse, "...", 252, 43, 13, 12);
    // Made where it stands in the tab order: after the image, above the size.
    m_pColor = AddColorButton(kColor, 7, 62, m_crColor);
    AddLabel("Width:", 7, 83);
    m_pWidth = AddNumberEdit(kWidth, 36, 81, 28);
    AddLabel("Height:", 7, 100);
    m_pHeight = AddNumberEdit(kHeight, 36, 98, 28, 13);
    AddGroupBox("Options", 123, 63, 132, 55);
    m_pTransparent = AddCheckBox(kTransparent, "This Image Uses Transparency", 133, 75);
    m_pUseDefault = AddCheckBox(kUseDefault, "Use Default Background Image", 133, 89);
    m_pSizeToImage = AddCheckBox(kSizeToImage, "Size to Background Image", 133, 103);
    ShowValues();

    connect(browse, &QPushButton::clicked, this, [this] { BrowseBitmapInto(m_env, m_strImage); });
    // The colour has no line in Exchange: this handler works on m_crColor itself, and OnOK writes
    // that value to the background.
    connect(m_pColor, &QPushButton::clicked, this,
            [this] { ChooseColorFor(m_env.PropertyEditors(), m_pColor, m_crColor); });
}

void CFramePropOne::Exchange(CFieldExchange& dx)
{
    dx.Text(m_pTitle, m_strTitle, kTextLimit);
    dx.Text(m_pImage, m_strImage, kTextLimit);
    dx.Integer(m_pWidth, m_nWidth, 1, kMaxWidth);
    dx.Integer(m_pHeight, m_nHeight, 1, kMaxHeight);
    dx.Check(m_pTransparent, m_bTransparent);
    dx.Check(m_pUseDefault, m_bUseDefault);
    dx.Check(m_pSizeToImage, m_bSizeToImage);
}


bool CFramePropOne::OnKillActive()
{
    // Reading comes first, so the bitmap tried is the one now named in the field. A refused field
    // skips the bitmap check, and the user gets one message instead of two.
    return ReadControls() && CFieldExchange::CheckBitmap(m_env.Boxes(), m_env.Catalog(), m_strImage, m_pImage);
}

void CFramePropOne::OnOK()
{
    ReadControls();
    CBackgroundImage& background = m_frame.Background();
    background.m_bUseDefault = m_bUseDefault;
    background.m_bTransparent = m_bTransparent;
    background.SetColor(m_crColor);
    m_frame.SetTitle(m_strTitle.c_str());
    background.SetImage(m_strImage);
    CDesignerFrame& part = CDesignerFrame::Of(m_frame);
    part.Show();
    part.UpdateTitle();
    // Comes after SetImage and Show, because it reads the background's image rectangle and asks
    // the part for its view.
    ResizeEditor();
}

// The typed size stands unless the size box is ticked and a bitmap is there to give one. With 300
// by 200 typed and an image of 640 by 480, ticking gives 640 by 480; ticked with no bitmap named,
// it stays 300 by 200.
void CFramePropOne::ResizeEditor()
{
    int width = m_nWidth, height = m_nHeight;
    if (m_bSizeToImage) {
        const ConsoleSettings& settings = m_env.Settings();
        const RECT* image = nullptr;
        // The default bitmap goes before the page's own image, but only when the settings name
        // one; otherwise the own image still counts.
        if (m_bUseDefault && !settings.m_defaultBg.Name().empty())
            image = &settings.m_rectDefaultBg;
        else if (!m_strImage.empty())
            image = &m_frame.Background().m_rectImage;
        if (image) {
            width = image->Width();
            height = image->Height();
        }
    }
    CFrameEditView* view = CDesignerFrame::Of(m_frame).View();
    // Without a view nothing is resized, and the frame keeps its old size.
    if ((width == m_frame.m_nWidth && height == m_frame.m_nHeight) || !view)
        return;
    // The editor resizes the frame and fits its window to it.
    view->ResizeFrame(width, height);
}

void CFramePropOne::OnHelp()
{
    m_env.LaunchTutorial(11);
}

}  // namespace designer
