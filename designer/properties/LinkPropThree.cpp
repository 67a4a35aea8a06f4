/*
 * Edits a link's cursor and its rectangle. The constructor turns the rectangle into left, top,
 * width and height, OnInitDialog shows them, and ReadControls brings the numbers back when the
 * page is left. The cursor takes another way: its list writes m_nCursor as soon as the user picks.
 */
#include "designer/properties/LinkPropThree.h"

#include "resources/StringTables.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PropertyEnvironment.h"

#include <QComboBox>

namespace designer {

namespace {

// The five standard cursors; the custom ones are not offered.
constexpr int kCursorCount = 5;
// Cursor names are read as this number plus the cursor, so the five strings must be consecutive
// and in the order of the cursor numbers 0 to 4.
constexpr int kFirstCursorName = strings::designer::kArrowCursor;

}  // namespace

CLinkPropThree::CLinkPropThree(CPropertyEnvironment& env, const ObjectProps& link)
    : CPropertySheetPage(env.Boxes(), DesignerStrings().Text(strings::designer::kVisualsPage), QSize(244, 131)),
      m_nLeft(link.rect.left),
      m_nTop(link.rect.top),
      m_nWidth(link.rect.Width()),
      m_nHeight(link.rect.Height()),
      m_nCursor(link.cursor),
      m_env(env)
{
}

void CLinkPropThree::OnInitDialog()
{
    AddGroupBox("Cursor", 7, 7, 230, 49);
    AddLabel("Specify which Mouse Cursor to use when the mouse is over this link.", 13, 20, 220);
    AddLabel("Mouse Cursor:", 20, 35);
    m_pCursors = AddDropList(kCursorList, 70, 33, 96);
    AddGroupBox("Link Dimensions", 7, 68, 230, 49);
    // In reading order: Left and Width, then Top and Height.
    AddLabel("Left:", 40, 82);
    m_pLeft = AddNumberEdit(kLeft, 74, 80, 40);
    AddLabel("Width:", 128, 82);
    m_pWidth = AddNumberEdit(kWidth, 162, 80, 40);
    AddLabel("Top:", 40, 99);
    m_pTop = AddNumberEdit(kTop, 74, 97, 40);
    AddLabel("Height:", 128, 99);
    m_pHeight = AddNumberEdit(kHeight, 162, 97, 40);

    ShowValues();
    for (int cursor = 0; cursor < kCursorCount; ++cursor)
        m_pCursors->addItem(QString::fromStdString(DesignerStrings().Text(kFirstCursorName + cursor)), cursor);
    // A cursor the list does not offer shows as the first one and is kept
    // until the user picks one.
    const int found = m_pCursors->findData(m_nCursor);
    // Only the display falls back here; m_nCursor is not touched, and setCurrentIndex does not
    // send activated, so merely opening the page leaves an unlisted cursor unchanged.
    m_pCursors->setCurrentIndex(found >= 0 ? found : 0);
    connect(m_pCursors, &QComboBox::activated, this,
            [this](int index) { m_nCursor = m_pCursors->itemData(index).toInt(); });
}

// Each number has the range 0 to kMaxCoordinate. The cursor is missing here because its list's
// handler sets it.
void CLinkPropThree::Exchange(CFieldExchange& dx)
{
    dx.Integer(m_pHeight, m_nHeight, 0, kMaxCoordinate);
    dx.Integer(m_pTop, m_nTop, 0, kMaxCoordinate);
    dx.Integer(m_pLeft, m_nLeft, 0, kMaxCoordinate);
    dx.Integer(m_pWidth, m_nWidth, 0, kMaxCoordinate);
}

bool CLinkPropThree::OnKillActive()
{
    // A number that fails its check keeps the user on the page.
    return ReadControls();
}

void CLinkPropThree::OnHelp()
{
    m_env.LaunchTutorial(41);
}

}  // namespace designer
