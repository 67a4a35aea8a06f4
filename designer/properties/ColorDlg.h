#pragma once

#include "platform/core/Color.h"

#include <QCursor>
#include <QDialog>

#include <array>

class QLineEdit;

namespace designer {

class CColorSwatch;
class CPropertyEnvironment;

// "Choose Color": the 256 colours of the console palette as a 16 x 16 grid
// of cells. A click on a cell chooses its colour; the colour under the
// pointer is shown beside the chosen one. Over the cells the pointer is an
// eyedropper.
class CColorDlg : public QDialog {
public:
    CColorDlg(CPropertyEnvironment& env, COLORREF initial, QWidget* parent = nullptr);

    // The chosen colour (the initial one until a cell is clicked).
    COLORREF Color() const { return m_crColor; }
    // Makes color the chosen colour and shows it.
    void SelectColor(COLORREF color);

    // The cell at a point of the dialog (pixels), -1 for none.
    static int HitTest(const QPoint& point);
    // Where cell index lies, in the dialog's pixels.
    static QRect CellRect(int index);

    static constexpr int kColumns = 16;
    static constexpr int kCellSize = 16;
    static constexpr int kGridOrigin = 20;

    // The controls, by their numbers.
    static constexpr int kGridFrame = 1132;
    static constexpr int kSelected = 1131;
    static constexpr int kRed = 1023, kGreen = 1127, kBlue = 1128;
    static constexpr int kPointerRed = 1024, kPointerGreen = 1129, kPointerBlue = 1130;
    static constexpr int kHelp = 10001;
    static constexpr int kHelpTopic = 8;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QLineEdit* AddField(int id, const char* label, const QRect& labelUnits, const QRect& units);
    void ShowPointer(const QPoint& point);
    void ShowComponents(QLineEdit* const (&fields)[3], COLORREF color);

    CPropertyEnvironment& m_env;
    COLORREF m_crColor;
    CColorSwatch* m_pSelected;
    QLineEdit* m_fields[3] = {};
    QLineEdit* m_pointerFields[3] = {};
    std::array<CColorSwatch*, 256> m_cells{};
    QCursor m_pipette;
    bool m_bPipette = false;
};

}  // namespace designer
