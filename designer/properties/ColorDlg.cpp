/*
 * Lays out a fixed-size dialog around a grid of colour cells and lets the mouse pick one. The
 * constructor makes the controls and fills the cells from the console palette; the mouse handlers
 * turn a position into a cell index with HitTest and read the colour back from that cell's swatch.
 * SelectColor updates the chosen colour with its swatch and fields, ShowPointer the pointer's
 * fields and the cursor. The cells and the frame let the mouse through, so that moves and clicks
 * over the grid reach the dialog itself.
 */
#include "designer/properties/ColorDlg.h"

#include "imaging/ConsolePalette.h"
#include "designer/properties/ColorSwatch.h"
#include "designer/properties/DialogUnits.h"
#include "designer/properties/PipetteCursor.h"
#include "designer/properties/PropertyEnvironment.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace designer {

namespace {

QPushButton* AddButton(QDialog* dialog, int id, const char* name, const char* text, const QRect& units)
{
    auto* button = new QPushButton(QString::fromUtf8(text), dialog);
    PlaceControl(button, id, units);
    // PlaceControl has just named the button by its number, so a given name must be set after it;
    // with null the number stays, as for Help.
    if (name)
        button->setObjectName(QString::fromUtf8(name));
    // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
    // would take Return away from OK.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

CColorDlg::CColorDlg(CPropertyEnvironment& env, COLORREF initial, QWidget* parent)
    : QDialog(parent), m_env(env), m_crColor(initial), m_pipette(PipetteCursor())
{
    SetUpDialog(this, 205, QStringLiteral("Choose Color"), {271, 210});

    // The grid's frame, sized to the cells in pixels rather than by the
    // template.
    auto* frame = new QFrame(this);
    PlaceControl(frame, kGridFrame, {17, 14, 20, 20});
    frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    frame->setLineWidth(1);
    // Replaces the place PlaceControl gave, which was called for the number. The frame covers
    // pixels 19 to 277 each way, around cells that fill 20 to 275.
    frame->setGeometry(kGridOrigin - 1, kGridOrigin - 1, kColumns * kCellSize + 3, kColumns * kCellSize + 3);
    frame->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto* group = new QGroupBox(QStringLiteral("Selected Color"), this);
    PlaceControl(group, 0, {192, 7, 70, 95});
    group->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pSelected = new CColorSwatch(this);
    PlaceControl(m_pSelected, kSelected, {216, 19, 31, 22});
    m_pSelected->setFrameStyle(QFrame::Box | QFrame::Sunken);
    m_fields[0] = AddField(kRed, "Red:", {195, 48, 28, 8}, {226, 46, 28, 12});
    m_fields[1] = AddField(kGreen, "Green:", {195, 65, 28, 8}, {226, 63, 28, 12});
    m_fields[2] = AddField(kBlue, "Blue:", {195, 82, 28, 8}, {226, 80, 28, 12});
    // Made in reading order, which is their tab order: OK stands above the
    // bottom row of the pointer's fields, Help and Cancel.
    QPushButton* ok = AddButton(this, 1, "IDOK", "OK", {214, 170, 50, 14});
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    m_pointerFields[0] = AddField(kPointerRed, "R", {6, 185, 8, 8}, {16, 183, 31, 12});
    m_pointerFields[1] = AddField(kPointerGreen, "G", {53, 185, 8, 8}, {63, 183, 31, 12});
    m_pointerFields[2] = AddField(kPointerBlue, "B", {101, 185, 8, 8}, {116, 183, 31, 12});
    connect(AddButton(this, kHelp, nullptr, "Help", {160, 189, 50, 14}), &QPushButton::clicked, this,
            [this] { m_env.LaunchTutorial(kHelpTopic); });
    connect(AddButton(this, 2, "IDCANCEL", "Cancel", {214, 189, 50, 14}), &QPushButton::clicked, this,
            &QDialog::reject);

    // Entry i of the table becomes cell i, so the table must hold at least as many entries as
    // there are cells.
    const RGBQUAD* table = CConsolePalette::Console().GetColorTable();
    for (int i = 0; i < int(m_cells.size()); ++i) {
        auto* cell = new CColorSwatch(this);
        cell->setObjectName(QString::number(i));
        cell->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
        cell->setGeometry(CellRect(i));
        cell->setAttribute(Qt::WA_TransparentForMouseEvents);
        cell->SetColor(RGB(table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue));
        m_cells[std::size_t(i)] = cell;
    }
    // Without tracking, moves arrive only while a button is held, and the pointer's fields would
    // not follow.
    setMouseTracking(true);
    ShowComponents(m_pointerFields, 0);
    // The initial colour need not be in the palette: it is kept as given, and Color returns it
    // unchanged if no cell is clicked.
    SelectColor(initial);
    // Comes last, as it looks only at controls already made. The fields are all read-only, so the
    // default button, OK, is chosen.
    FocusFirstControl(this);
}

QLineEdit* CColorDlg::AddField(int id, const char* label, const QRect& labelUnits, const QRect& units)
{
    auto* text = new QLabel(QString::fromUtf8(label), this);
    PlaceControl(text, 0, labelUnits);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* field = new QLineEdit(this);
    PlaceControl(field, id, units);
    field->setReadOnly(true);
    return field;
}

QRect CColorDlg::CellRect(int index)
{
    // Cell 37 is column 5 of row 2, so its corner is at (100, 52); HitTest takes that point back
    // to 2 * 16 + 5 = 37.
    return {kGridOrigin + kCellSize * (index % kColumns), kGridOrigin + kCellSize * (index / kColumns), kCellSize,
            kCellSize};
}

int CColorDlg::HitTest(const QPoint& point)
{
    const int column = point.x() - kGridOrigin, row = point.y() - kGridOrigin;
    const int extent = kColumns * kCellSize;
    // Tested before dividing, since integer division rounds towards zero: a point 5 pixels left of
    // the grid would otherwise count as column 0.
    if (column < 0 || row < 0 || column >= extent || row >= extent)
        return -1;
    return row / kCellSize * kColumns + column / kCellSize;
}

void CColorDlg::ShowComponents(QLineEdit* const (&fields)[3], COLORREF color)
{
    const unsigned components[3] = {GetRValue(color), GetGValue(color), GetBValue(color)};
    for (int i = 0; i < 3; ++i)
        fields[i]->setText(QString::number(components[i]));
}

void CColorDlg::SelectColor(COLORREF color)
{
    m_crColor = color;
    m_pSelected->SetColor(color);
    ShowComponents(m_fields, color);
}

void CColorDlg::ShowPointer(const QPoint& point)
{
    const int cell = HitTest(point);
    if (cell >= 0) {
        // The flag tells which cursor is set, so that it is changed only on entering or leaving
        // the grid, not on each move.
        if (!m_bPipette) {
            setCursor(m_pipette);
            m_bPipette = true;
        }
        ShowComponents(m_pointerFields, m_cells[std::size_t(cell)]->Color());
        return;
    }
    if (m_bPipette) {
        setCursor(Qt::ArrowCursor);
        m_bPipette = false;
    }
    // Off the grid there is no colour under the pointer, and its fields repeat the chosen one.
    ShowComponents(m_pointerFields, m_crColor);
}

void CColorDlg::mouseMoveEvent(QMouseEvent* event)
{
    ShowPointer(event->position().toPoint());
    QDialog::mouseMoveEvent(event);
}

void CColorDlg::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const int cell = HitTest(event->position().toPoint());
        if (cell >= 0) {
            SelectColor(m_cells[std::size_t(cell)]->Color());
            m_cells[std::size_t(cell)]->update();
            ShowPointer(event->position().toPoint());
        }
    }
    QDialog::mousePressEvent(event);
}

}  // namespace designer
