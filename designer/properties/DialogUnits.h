#pragma once

#include <QFont>
#include <QRect>
#include <QSize>

class QDialog;
class QWidget;

namespace designer {

// The designer's dialogs are laid out as their templates give them, in
// dialog units: a quarter of the dialog font's average character width
// across, an eighth of its height down. Every dialog uses the same font,
// so the controls of all dialogs line up with the pieces drawn in pixels
// (colour grids, colour buttons, picture buttons).

// The font every dialog and property page shows its controls in.
QFont DialogFont();

// The dialog font's base units: average width of its letters and its
// height, in pixels.
QSize DialogBaseUnits();

// A template rectangle (x, y, width, height in dialog units) in pixels:
// each edge mapped and rounded as MulDiv rounds (halves away from zero).
QRect DialogUnitsToPixels(const QRect& units);

// The size the templates give push buttons that name none, and static
// texts' height.
inline constexpr QSize kButtonUnits{50, 14};
inline constexpr int kLabelHeightUnits = 8;

// Sets a dialog up as its template: its number (as the object name), its
// title, the dialog font and the fixed size in dialog units.
void SetUpDialog(QDialog* dialog, int templateId, const QString& title, const QSize& units);

// Gives a control its number (as the object name; 0 gives none) and its
// place from the template. Controls made in the template's order keep it
// as their tab order; a label, check box or radio button is made wide
// enough for its text.
void PlaceControl(QWidget* control, int id, const QRect& units);

// Widens a label, check box or radio button that its text does not fit,
// keeping its left edge (the template's widths are for another font).
void FitText(QWidget* control);

// Gives the focus to the first field in the tab order that takes it
// (enabled, not hidden, and one the user fills in: not a read-only box,
// not a push button), or else to the default button or the first control,
// as a dialog or page does when it opens; works before the window is shown.
void FocusFirstControl(QWidget* container);

}  // namespace designer
