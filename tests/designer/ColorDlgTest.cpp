// The colour chooser, the swatches and the colour buttons: the grid's hit
// test, the nearest palette colour a swatch shows, the pointer fields and
// the eyedropper, choosing by a click, and what a tied and an untied
// button change.

#include "imaging/ConsolePalette.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/ScriptedSoundOutput.h"
#include "model/ConsoleSettings.h"
#include "designer/properties/ColorButton.h"
#include "designer/properties/ColorDlg.h"
#include "designer/properties/ColorSwatch.h"
#include "designer/shell/DesignerApp.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>

#include <gtest/gtest.h>

using namespace designer;

namespace {

// Tests the colour controls against the palette itself: expected colours are read from
// CConsolePalette at run time, so no palette value is written down here. Widgets are driven with
// mouse events made by hand, and the result is read from painted pixels and from child widgets,
// which are found by a number used as their object name. The dialog tests share a designer
// application built over scripted boxes, file dialogs and sounds. The button tests open no dialog:
// a function stands in for the chooser, answers at once and notes the colour it was started with.
COLORREF PaletteColor(int index)
{
    const RGBQUAD& q = CConsolePalette::Console().GetColorTable()[index];
    return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

// The two types pack their bytes in opposite order, so the components are taken out one by one:
// RGB(1, 2, 3) is 0x030201 as a COLORREF, while a QRgb keeps red above blue.
QColor ToQColor(COLORREF c)
{
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

// A colour that is no palette entry, and the entry the console shows for it.
struct OffPalette {
    COLORREF color;
    COLORREF nearest;
};

// Returns the first of three candidates that the palette lacks. If it had all three, both members
// would come back as 0, and equal members are how a caller can tell.
OffPalette OffPaletteColor()
{
    for (COLORREF c : {RGB(1, 2, 3), RGB(101, 17, 203), RGB(7, 250, 129)}) {
        const COLORREF nearest = PaletteColor(CConsolePalette::Console().GetNearestPaletteIndex(c));
        // A palette entry is its own nearest colour, so a difference shows that c is not in the
        // palette.
        if (nearest != c)
            return {c, nearest};
    }
    return {};
}

// The colour painted at the middle of a widget.
QColor PaintedCentre(QWidget& w)
{
    // grab() renders the widget whether or not it is on screen. The middle is taken from the
    // image's own size because a scaled screen gives more pixels than the widget has units: 20 by
    // 20 at scale 2 is an image of 40 by 40.
    const QImage image = w.grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Delivers the event to w itself, even where a child lies under the point, and returns only after
// it has been handled. The point is in w's own coordinates.
void SendMouse(QWidget& w, QEvent::Type type, QPoint at)
{
    // A move is sent with no button held. QApplication passes such a move on only to a widget with
    // mouse tracking, so the pointer tests also depend on the dialog having it on.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, QPointF(at), w.mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&w, &event);
}

TEST(ColorDlgHitTest, CellsAre16PixelsFrom20And20)
{
    struct Case {
        QPoint point;
        int cell;
    };
    // The grid is 16 by 16 cells counted row by row and covers 20 to 275 both ways. Point (100,
    // 52) is column (100 - 20) / 16 = 5 and row (52 - 20) / 16 = 2, so cell 37. Point (19, 20)
    // guards the near edge: -1 / 16 is 0 in C++, so dividing without a bounds check would give
    // cell 0.
    for (const Case& c : {Case{{20, 20}, 0}, Case{{35, 35}, 0}, Case{{36, 20}, 1}, Case{{20, 36}, 16},
                          Case{{275, 275}, 255}, Case{{276, 20}, -1}, Case{{20, 276}, -1}, Case{{19, 20}, -1},
                          Case{{20, 19}, -1}, Case{{100, 52}, 16 * 2 + 5}, Case{{-5, -5}, -1}}) {
        EXPECT_EQ(CColorDlg::HitTest(c.point), c.cell) << c.point.x() << "," << c.point.y();
    }
}

TEST(ColorSwatch, ShowsThePalettesNearestColour)
{
    const OffPalette off = OffPaletteColor();
    // With equal colours the checks below could not tell a mapped colour from an unmapped one.
    ASSERT_NE(off.color, off.nearest);
    CColorSwatch swatch;
    swatch.resize(20, 20);
    swatch.SetColor(off.color);
    // The swatch keeps the colour it was given; only its painting goes through the palette.
    EXPECT_EQ(swatch.Color(), off.color);
    EXPECT_EQ(PaintedCentre(swatch), ToQColor(off.nearest));
}

class ColorDlgTest : public ::testing::Test {
protected:
    // Uses show() and not exec(), so it returns at once and the test can send events itself. The
    // caller owns the dialog, and as a local of the test body it is gone before m_app is.
    std::unique_ptr<CColorDlg> Open(COLORREF initial)
    {
        auto dialog = std::make_unique<CColorDlg>(m_app, initial);
        dialog->show();
        return dialog;
    }
    // The id must belong to a line edit of the dialog, since the search result is used without a
    // null check.
    static QString Field(CColorDlg& d, int id) { return d.findChild<QLineEdit*>(QString::number(id))->text(); }
    static QStringList Chosen(CColorDlg& d)
    {
        return {Field(d, CColorDlg::kRed), Field(d, CColorDlg::kGreen), Field(d, CColorDlg::kBlue)};
    }
    static QStringList Pointer(CColorDlg& d)
    {
        return {Field(d, CColorDlg::kPointerRed), Field(d, CColorDlg::kPointerGreen), Field(d, CColorDlg::kPointerBlue)};
    }
    // Gives red, green, blue as plain decimals, the same order as Chosen and Pointer, so that
    // whole lists can be compared.
    static QStringList Components(COLORREF c)
    {
        return {QString::number(GetRValue(c)), QString::number(GetGValue(c)), QString::number(GetBValue(c))};
    }

    CScriptedMessageBox m_boxes;
    CScriptedFileDialogs m_dialogs;
    CScriptedSoundOutput m_sounds;
    // Declared last because it is built from the three members above: members are made in order of
    // declaration and destroyed in reverse.
    CDesignerApp m_app{m_boxes, m_dialogs, m_sounds};
};

TEST_F(ColorDlgTest, AColourOffThePaletteShowsExactlyInTheFieldsAndAsItsNearestInTheSwatch)
{
    const OffPalette off = OffPaletteColor();
    const auto d = Open(off.color);
    EXPECT_EQ(d->Color(), off.color);
    EXPECT_EQ(Chosen(*d), Components(off.color));
    auto* selected = d->findChild<CColorSwatch*>(QString::number(CColorDlg::kSelected));
    EXPECT_EQ(PaintedCentre(*selected), ToQColor(off.nearest));
}

TEST_F(ColorDlgTest, TheCellsShowThePaletteInOrder)
{
    const auto d = Open(0);
    // The sample takes the first cell, its right-hand neighbour, the start of the second row, one
    // inside (100 is row 6, column 4) and the last.
    for (int i : {0, 1, 16, 100, 255}) {
        auto* cell = d->findChild<CColorSwatch*>(QString::number(i));
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_EQ(cell->geometry(), CColorDlg::CellRect(i));
        EXPECT_EQ(cell->Color(), PaletteColor(i));
    }
    // The cells cover 20 to 275, and this frame covers 19 to 277.
    EXPECT_EQ(d->findChild<QWidget*>("1132")->geometry(), QRect(19, 19, 259, 259));
}

TEST_F(ColorDlgTest, TheGridInPixelsLiesClearOfTheControlsPlacedInDialogUnits)
{
    const auto d = Open(0);
    const QRect grid = d->findChild<QWidget*>("1132")->geometry();
    // Only direct children have their geometry in the dialog's coordinates, which the comparison
    // with the grid needs.
    for (QWidget* control : d->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // The cells are direct children too and must lie wholly inside the frame; every other
        // control must not touch it.
        const bool inGrid = control == d->findChild<QWidget*>("1132") || grid.contains(control->geometry());
        EXPECT_TRUE(inGrid || !grid.intersects(control->geometry())) << control->objectName().toStdString();
    }
    EXPECT_TRUE(d->rect().contains(grid));
}

TEST_F(ColorDlgTest, ThePointerOverACellShowsItsColourWithTheEyedropperAndElsewhereTheChosenOne)
{
    const COLORREF initial = PaletteColor(3);
    const auto d = Open(initial);
    const QPoint overCell17 = CColorDlg::CellRect(17).center();
    SendMouse(*d, QEvent::MouseMove, overCell17);
    EXPECT_EQ(Pointer(*d), Components(PaletteColor(17)));
    EXPECT_EQ(d->cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(d->cursor().hotSpot(), QPoint(10, 19));

    // The point (10, 10) is left of and above the grid, which begins at 20.
    SendMouse(*d, QEvent::MouseMove, {10, 10});
    EXPECT_EQ(Pointer(*d), Components(initial));
    EXPECT_EQ(d->cursor().shape(), Qt::ArrowCursor);
    // Only a click chooses.
    EXPECT_EQ(d->Color(), initial);
}

TEST_F(ColorDlgTest, AClickOnACellChoosesItsColourAClickElsewhereNothing)
{
    const auto d = Open(PaletteColor(3));
    SendMouse(*d, QEvent::MouseButtonPress, {10, 10});
    EXPECT_EQ(d->Color(), PaletteColor(3));
    // The top left pixel is the first that belongs to the cell: 200 is row 12, column 8, so (148,
    // 212). The press alone chooses; no release is sent.
    SendMouse(*d, QEvent::MouseButtonPress, CColorDlg::CellRect(200).topLeft());
    EXPECT_EQ(d->Color(), PaletteColor(200));
    EXPECT_EQ(Chosen(*d), Components(PaletteColor(200)));
    // The pointer fields follow the click although no move was sent.
    EXPECT_EQ(Pointer(*d), Components(PaletteColor(200)));
    EXPECT_EQ(d->findChild<CColorSwatch*>(QString::number(CColorDlg::kSelected))->Color(), PaletteColor(200));
}

class ColorButtonTest : public ::testing::Test {
protected:
    // The two defaults differ, so a button tied to the wrong one shows it.
    void SetUp() override
    {
        m_settings.m_crDefaultText = RGB(1, 1, 1);
        m_settings.m_crDefaultHilite = RGB(2, 2, 2);
    }
    // A chooser that answers answer (nothing: cancel) and records where it started.
    CColorButton::Chooser Answer(std::optional<COLORREF> answer)
    {
        // The answer is captured by value, but the function writes to m_started through this, so
        // it must not be called after the fixture is gone.
        return [this, answer](COLORREF initial, QWidget*) {
            m_started.push_back(initial);
            return answer;
        };
    }

    ConsoleSettings m_settings;
    std::vector<COLORREF> m_started;
};

TEST_F(ColorButtonTest, ATiedButtonShowsAndChangesItsDefault)
{
    for (const bool textColor : {true, false}) {
        SCOPED_TRACE(textColor);
        // The framework calls SetUp once per test, not per turn of the loop. Without this call the
        // text default would still be RGB(9, 9, 9) from the first turn, and the second expects
        // RGB(1, 1, 1).
        SetUp();
        CColorButton button("Text");
        button.TieTo(m_settings, textColor);
        EXPECT_EQ(button.Color(), textColor ? RGB(1, 1, 1) : RGB(2, 2, 2));
        button.SetChooser(Answer(RGB(9, 9, 9)));
        EXPECT_TRUE(button.Choose());
        EXPECT_EQ(button.Color(), RGB(9, 9, 9));
        EXPECT_EQ(m_settings.m_crDefaultText, textColor ? RGB(9, 9, 9) : RGB(1, 1, 1));
        EXPECT_EQ(m_settings.m_crDefaultHilite, textColor ? RGB(2, 2, 2) : RGB(9, 9, 9));
    }
}

TEST_F(ColorButtonTest, ChoosingTheColourShownOrCancellingLeavesTheDefaultAlone)
{
    CColorButton button("Text");
    button.TieTo(m_settings, true);
    button.SetColor(RGB(5, 5, 5));  // shown, while the default is still another
    button.SetChooser(Answer(RGB(5, 5, 5)));
    // The answer is compared with the colour shown, not with the default: RGB(5, 5, 5) differs
    // from the default RGB(1, 1, 1) and still counts as no change.
    EXPECT_FALSE(button.Choose());
    button.SetChooser(Answer(std::nullopt));
    EXPECT_FALSE(button.Choose());
    EXPECT_EQ(m_settings.m_crDefaultText, RGB(1, 1, 1));
    EXPECT_EQ(button.Color(), RGB(5, 5, 5));
    // Both times the chooser started from the colour shown.
    EXPECT_EQ(m_started, (std::vector<COLORREF>{RGB(5, 5, 5), RGB(5, 5, 5)}));
}

TEST_F(ColorButtonTest, AnUntiedButtonNeverChangesTheDefaults)
{
    CColorButton button("BG Color");
    button.TieTo(m_settings, true);
    // Untying wins over the earlier TieTo: the choice still succeeds and changes the button's own
    // colour.
    button.SetUntied(true);
    button.SetChooser(Answer(RGB(7, 7, 7)));
    EXPECT_TRUE(button.Choose());
    EXPECT_EQ(button.Color(), RGB(7, 7, 7));
    EXPECT_EQ(m_settings.m_crDefaultText, RGB(1, 1, 1));
    EXPECT_EQ(m_settings.m_crDefaultHilite, RGB(2, 2, 2));
}

TEST_F(ColorButtonTest, TheSwatchFillsTheButtonRightOfTheCaption)
{
    CColorButton button("HL Text");
    button.resize(100, 22);
    button.show();
    button.SetColor(PaletteColor(40));
    const QRect swatch = button.Swatch()->geometry();
    EXPECT_GE(swatch.left(), button.fontMetrics().horizontalAdvance("HL Text"));
    EXPECT_EQ(swatch.top(), 2);
    // QRect::right() is the last pixel inside, not one past it. A width of 100 ends at pixel 99,
    // so a margin of 2 leaves 97; in the same way the bottom is 19 for a height of 22.
    EXPECT_EQ(swatch.right(), 100 - 3);
    EXPECT_EQ(swatch.bottom(), 22 - 3);
    EXPECT_EQ(PaintedCentre(*button.Swatch()), ToQColor(PaletteColor(40)));
}

}  // namespace
