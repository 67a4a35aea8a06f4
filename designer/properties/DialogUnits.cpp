/*
 * Turns template measurements into pixels and applies them to Qt widgets. DialogBaseUnits measures
 * the font from DialogFont, and DialogUnitsToPixels scales rectangles by that measure; SetUpDialog
 * and PlaceControl pass their sizes through it. FocusFirstControl is a separate step, for when the
 * controls exist.
 */
#include "designer/properties/DialogUnits.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace designer {

namespace {

constexpr int kDialogFontPoints = 8;

int Scale(int units, int base, int divisor)
{
    // The product is taken in double, so it cannot overflow an int. With a base of 6 and a divisor
    // of 4, 7 units are 10.5 and become 11.
    return int(std::lround(double(units) * base / divisor));
}

// A control the user fills in or chooses in, as opposed to a button.
bool IsField(const QWidget* w)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(w))
        return !edit->isReadOnly();
    if (const auto* edit = qobject_cast<const QTextEdit*>(w))
        return !edit->isReadOnly();
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
           qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w) ||
           qobject_cast<const QAbstractItemView*>(w);
}

}  // namespace

QFont DialogFont()
{
    // The templates' 8 points, in the desktop's own face.
    QFont font = QApplication::font("QDialog");
    font.setPointSize(kDialogFontPoints);
    return font;
}

QSize DialogBaseUnits()
{
    // The average of the 52 letters, rounded as the window system rounds
    // it: (total / 26 + 1) / 2.
    const QFontMetrics metrics(DialogFont());
    const int letters = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // Integer division throughout: a total of 338 gives 13, then (13 + 1) / 2 = 7, the half
    // rounded up. The lower bound of 1 keeps controls from shrinking to nothing.
    return {std::max(1, (letters / 26 + 1) / 2), std::max(1, metrics.height())};
}

QRect DialogUnitsToPixels(const QRect& units)
{
    // The edges are mapped, not the sizes, so that controls which meet in
    // the template meet on the screen.
    const QSize base = DialogBaseUnits();
    // With a base width of 6, a control at 1 that is 1 wide has edges 1.5 and 3, so it starts at
    // pixel 2 and is 1 wide, meeting a neighbour at unit 2. Its width rounded alone would be 2 and
    // overlap.
    const int left = Scale(units.x(), base.width(), 4), top = Scale(units.y(), base.height(), 8);
    const int right = Scale(units.x() + units.width(), base.width(), 4);
    const int bottom = Scale(units.y() + units.height(), base.height(), 8);
    return {left, top, right - left, bottom - top};
}

void SetUpDialog(QDialog* dialog, int templateId, const QString& title, const QSize& units)
{
    dialog->setObjectName(QString::number(templateId));
    dialog->setWindowTitle(title);
    // Set before the controls are made, so that they inherit the font and FitText measures their
    // text in it.
    dialog->setFont(DialogFont());
    dialog->setFixedSize(DialogUnitsToPixels(QRect(QPoint(0, 0), units)).size());
}

void PlaceControl(QWidget* control, int id, const QRect& units)
{
    if (id != 0)
        control->setObjectName(QString::number(id));
    control->setGeometry(DialogUnitsToPixels(units));
    // Works on the text the control has now; a label filled later needs FitText again.
    FitText(control);
}

void FitText(QWidget* control)
{
    const auto* label = qobject_cast<const QLabel*>(control);
    // A wrapping label can use more lines instead, and an empty one has no text to fit.
    const bool textControl = (label && !label->wordWrap() && !label->text().isEmpty()) ||
                             qobject_cast<const QCheckBox*>(control) || qobject_cast<const QRadioButton*>(control);
    if (textControl && control->sizeHint().width() > control->width())
        control->resize(control->sizeHint().width(), control->height());
}

void FocusFirstControl(QWidget* container)
{
    QWidget* first = nullptr;
    QWidget* byDefault = nullptr;
    // The focus chain is a ring through the whole window, so the walk ends back at the container
    // and must skip widgets outside it.
    for (QWidget* w = container->nextInFocusChain(); w && w != container; w = w->nextInFocusChain()) {
        if (!container->isAncestorOf(w) || !(w->focusPolicy() & Qt::TabFocus) || !w->isEnabled() || !w->isVisibleTo(container))
            continue;
        if (IsField(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
        if (!first)
            first = w;
        if (const auto* button = qobject_cast<const QPushButton*>(w); button && button->isDefault() && !byDefault)
            byDefault = w;
    }
    // With no control that can take the focus, it stays where it was.
    if (QWidget* w = byDefault ? byDefault : first)
        w->setFocus(Qt::TabFocusReason);
}

}  // namespace designer
