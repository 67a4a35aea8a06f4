// Every dialog and property sheet of the designer but the build dialog, as
// the user meets it: no text of a label, check box, radio button or colour
// button is cut off, Tab visits every control in reading order, and the
// dialog opens with the focus on its first field. The same tests run again
// with QT_SCALE_FACTOR=2 (a test of their own in CTest).

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/RecoveryFixture.h"
#include "tests/designer/ScriptedPropertyEditors.h"

#include "model/ConsoleFrame.h"
#include "model/ObjectProps.h"
#include "designer/build/RecoverResourcesDlg.h"
#include "designer/build/ResourceNotFoundDlg.h"
#include "designer/properties/ColorButton.h"
#include "designer/properties/ColorDlg.h"
#include "designer/properties/ColorSwatch.h"
#include "designer/properties/FrameProperties.h"
#include "designer/properties/ImagePropDlg.h"
#include "designer/properties/LinkProperties.h"
#include "designer/properties/ProjectSettings.h"
#include "designer/properties/PropertySheet.h"
#include "designer/properties/TextPropDlg.h"
#include "designer/shell/AboutDlg.h"
#include "designer/shell/PreferencesDlg.h"
#include "designer/shell/FramesTree.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <memory>
#include <sstream>

using namespace designer;

namespace {

// Where a control lies in its window.
QRect InWindow(const QWidget* w)
{
    return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size());
}

// A control as the messages name it: its number, or its kind and text.
std::string Name(const QWidget* w)
{
    if (!w)
        return "(none)";
    std::string name = w->metaObject()->className();
    if (!w->objectName().isEmpty())
        name += " " + w->objectName().toStdString();
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        name += " \"" + button->text().toStdString() + "\"";
    return name;
}

std::string Names(const std::vector<QWidget*>& widgets)
{
    std::ostringstream out;
    for (const QWidget* w : widgets)
        out << "\n  " << Name(w);
    return out.str();
}

bool Shown(const QWidget* w)
{
    return w->isVisibleTo(w->window());
}

// A part of another control: the edit of a spin box, a list's header.
bool IsPart(const QWidget* w, const QWidget* window)
{
    for (const QWidget* up = w->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            qobject_cast<const QAbstractScrollArea*>(up))
            return true;
    return false;
}

// The controls Tab stops at: enabled, shown, taking the focus by Tab, and
// not a part of another control.
std::vector<QWidget*> FocusableControls(QWidget* window)
{
    std::vector<QWidget*> controls;
    for (QWidget* w : window->findChildren<QWidget*>())
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && Shown(w) && !w->focusProxy() && !IsPart(w, window))
            controls.push_back(w);
    return controls;
}

// The controls the user works with that Tab never reaches.
std::vector<std::string> OutOfTabOrder(QWidget* window)
{
    std::vector<std::string> left;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractItemView*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                             qobject_cast<QAbstractSpinBox*>(w);
        QWidget* taker = w->focusProxy() ? w->focusProxy() : w;
        if (control && w->isEnabled() && Shown(w) && !IsPart(w, window) && !(taker->focusPolicy() & Qt::TabFocus))
            left.push_back(Name(w));
    }
    return left;
}

struct Item {
    QRect rect;
    std::vector<QWidget*> controls;  // in reading order
};

std::vector<QWidget*> ReadingOrder(std::vector<Item> items);

// Cuts the items into bands along one axis where a gap (or a shared edge)
// runs right across them; false when there is no such cut.
bool Cut(std::vector<Item>& items, bool rows, std::vector<QWidget*>& order)
{
    // Neighbours that overlap by a few pixels (a button a little taller
    // than the edit beside it) still stand in separate rows.
    const auto slack = [rows](const Item& i) { return std::min(3, (rows ? i.rect.height() : i.rect.width()) / 4); };
    const auto start = [&](const Item& i) { return (rows ? i.rect.top() : i.rect.left()) + slack(i); };
    const auto end = [&](const Item& i) { return (rows ? i.rect.bottom() + 1 : i.rect.right() + 1) - slack(i); };
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) { return start(a) < start(b); });
    std::vector<std::vector<Item>> bands(1);
    int reach = end(items.front());
    for (const Item& item : items) {
        if (!bands.back().empty() && start(item) >= reach)
            bands.emplace_back();
        bands.back().push_back(item);
        reach = std::max(reach, end(item));
    }
    if (bands.size() < 2)
        return false;
    for (std::vector<Item>& band : bands)
        for (QWidget* w : ReadingOrder(band))
            order.push_back(w);
    return true;
}

// Top to bottom by rows, each row left to right by columns, each column
// again by rows: the order in which a page of controls is read.
std::vector<QWidget*> ReadingOrder(std::vector<Item> items)
{
    std::vector<QWidget*> order;
    if (items.empty())
        return order;
    if (items.size() == 1)
        return items.front().controls;
    if (Cut(items, true, order) || Cut(items, false, order))
        return order;
    // Overlapping: by their top-left corners.
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::pair(a.rect.top(), a.rect.left()) < std::pair(b.rect.top(), b.rect.left());
    });
    for (const Item& item : items)
        order.insert(order.end(), item.controls.begin(), item.controls.end());
    return order;
}

// The focusable controls of window in reading order; what a group box
// frames is read as one block where the box stands.
std::vector<QWidget*> ExpectedTabOrder(QWidget* window)
{
    std::vector<QWidget*> loose = FocusableControls(window);
    std::vector<Item> items;
    for (QGroupBox* group : window->findChildren<QGroupBox*>()) {
        if (!Shown(group))
            continue;
        const QRect frame = InWindow(group);
        std::vector<Item> inside;
        for (auto it = loose.begin(); it != loose.end();) {
            if (frame.contains(InWindow(*it).center())) {
                inside.push_back({InWindow(*it), {*it}});
                it = loose.erase(it);
            } else {
                ++it;
            }
        }
        if (!inside.empty())
            items.push_back({frame, ReadingOrder(inside)});
    }
    for (QWidget* w : loose)
        items.push_back({InWindow(w), {w}});
    return ReadingOrder(items);
}

// The control of window that has the focus (or has it when the window is
// active), or the one it is a part of.
QWidget* FocusedControl(QWidget* window, const std::vector<QWidget*>& controls)
{
    for (QWidget* w = window->focusWidget(); w; w = w->parentWidget())
        if (std::find(controls.begin(), controls.end(), w) != controls.end())
            return w;
    return window->focusWidget();
}

// Where Tab takes the focus, from the control that has it, once round.
std::vector<QWidget*> TabChain(QWidget* window, const std::vector<QWidget*>& controls)
{
    std::vector<QWidget*> chain;
    QWidget* first = FocusedControl(window, controls);
    chain.push_back(first);
    for (std::size_t i = 0; first && i < controls.size() + 2; ++i) {
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
        QWidget* now = FocusedControl(window, controls);
        if (now == first)
            break;
        chain.push_back(now);
    }
    return chain;
}

bool Editable(const QWidget* w)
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

// The texts shown cut off: wider than their control (or, for a label that
// wraps, taller than it), a control reaching out of what holds it, a
// colour button's caption running into its swatch.
std::vector<std::string> ClippedTexts(QWidget* window)
{
    std::vector<std::string> clipped;
    const auto report = [&](const QWidget* w, const QString& text, int needed, int has) {
        clipped.push_back(std::string(w->metaObject()->className()) + " \"" + text.toStdString() + "\" needs " +
                          std::to_string(needed) + " has " + std::to_string(has));
    };
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const bool text = qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w);
        if (!text || !Shown(w) || !w->parentWidget())
            continue;
        if (!w->parentWidget()->rect().contains(w->geometry()))
            clipped.push_back(Name(w) + " reaches out of its " + Name(w->parentWidget()));
        // A text under another control is cut off by it (a group box
        // only frames what lies in it).
        for (QObject* o : w->parentWidget()->children()) {
            auto* other = qobject_cast<QWidget*>(o);
            if (other && other != w && Shown(other) && !qobject_cast<QGroupBox*>(other) &&
                other->geometry().intersects(w->geometry()))
                clipped.push_back(Name(w) + " lies under " + Name(other));
        }
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!Shown(label) || label->text().isEmpty())
            continue;
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                report(label, label->text(), needed, label->height());
        } else if (label->sizeHint().width() > label->width()) {
            report(label, label->text(), label->sizeHint().width(), label->width());
        }
    }
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        if (!Shown(button) || !(qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)))
            continue;
        if (button->sizeHint().width() > button->width())
            report(button, button->text(), button->sizeHint().width(), button->width());
    }
    for (QPushButton* pushButton : window->findChildren<QPushButton*>()) {
        const auto* button = dynamic_cast<const CColorButton*>(pushButton);  // no meta object of its own
        if (!button || !Shown(button))
            continue;
        // The caption starts 2 pixels in and must end before the swatch.
        const int needed = 2 + button->fontMetrics().horizontalAdvance(button->text());
        if (needed > button->Swatch()->geometry().left())
            report(button, button->text(), needed, button->Swatch()->geometry().left());
        if (button->Swatch()->geometry().width() <= 2)
            clipped.push_back(Name(button) + " leaves no room for its colour");
    }
    return clipped;
}

class DialogLayoutTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        Start();
        auto editors = std::make_unique<CScriptedPropertyEditors>();
        App().SetPropertyEditors(std::move(editors));
    }

    // Shows the window as the user gets it; false when it never became active.
    bool ShowActive(QWidget& window)
    {
        window.show();
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window);
    }

    // The three checks on what the window shows now; the focus is where it
    // opened (or where the page being looked at put it).
    void ExpectLaidOut(QWidget& window, const std::string& what, bool opened)
    {
        SCOPED_TRACE(what);
        EXPECT_EQ(ClippedTexts(&window), std::vector<std::string>{});
        EXPECT_EQ(OutOfTabOrder(&window), std::vector<std::string>{});
        const std::vector<QWidget*> expected = ExpectedTabOrder(&window);
        ASSERT_FALSE(expected.empty());
        if (opened) {
            const auto field = std::find_if(expected.begin(), expected.end(), Editable);
            QWidget* first = field != expected.end() ? *field : nullptr;
            if (!first)  // nothing to fill in: the default button
                for (QPushButton* b : window.findChildren<QPushButton*>())
                    if (b->isDefault())
                        first = b;
            EXPECT_EQ(Name(FocusedControl(&window, expected)), Name(first)) << "the focus when it opens";
        }
        // The reading order from where the focus is, once round.
        std::vector<QWidget*> rotated = expected;
        const auto from = std::find(rotated.begin(), rotated.end(), FocusedControl(&window, expected));
        ASSERT_NE(from, rotated.end()) << "the focus is on no control: " << Name(window.focusWidget());
        std::rotate(rotated.begin(), from, rotated.end());
        const std::vector<QWidget*> chain = TabChain(&window, expected);
        EXPECT_EQ(Names(chain), Names(rotated));
    }

    // Every page of a sheet in turn; the first as it opens.
    void ExpectSheetLaidOut(CPropertySheet& sheet, const std::string& what)
    {
        ASSERT_TRUE(ShowActive(sheet));
        for (int page = 0; page < sheet.PageCount(); ++page) {
            ASSERT_TRUE(sheet.SetActivePage(page));
            ExpectLaidOut(sheet, what + ", page " + std::to_string(page + 1), page == 0);
        }
    }

    std::vector<CConsoleFrame*> Frames() { return Window().Tree().Frames(); }
};

TEST_F(DialogLayoutTest, RunsAtTheScaleItWasAskedFor)
{
    // Guards the run at scale 2: it must not quietly test scale 1.
    const QByteArray asked = qgetenv("QT_SCALE_FACTOR");
    EXPECT_DOUBLE_EQ(qGuiApp->devicePixelRatio(), asked.isEmpty() ? 1.0 : asked.toDouble());
}

TEST_F(DialogLayoutTest, FrameProperties)
{
    CFrameProperties sheet(App(), *Frames().at(0), "Frame Properties", &Window(), 0);
    ExpectSheetLaidOut(sheet, "Frame Properties");
}

TEST_F(DialogLayoutTest, LinkProperties)
{
    for (std::int32_t command : {kQuit, kJumpToFrame, kWebHyperlink, kOpenDocument, kLaunchApplication, kExploreFolder}) {
        ObjectProps link;
        link.type = kLinkObject;
        link.rect = {10, 10, 60, 40};
        link.command = command;
        link.trackSecondWindow = command == kLaunchApplication;
        link.target = "setup/setup.exe";
        link.url = "http://example.com/";
        link.secondTitle = "Setup";
        CLinkProperties sheet(App(), Frames(), link, "Link Properties", &Window(), 0);
        ExpectSheetLaidOut(sheet, "Link Properties, command " + std::to_string(command));
    }
}

TEST_F(DialogLayoutTest, ProjectSettings)
{
    CProjectSettings sheet(App(), App().Settings(), Frames(), "Project Settings", &Window(), 0);
    ExpectSheetLaidOut(sheet, "Project Settings");
}

TEST_F(DialogLayoutTest, ObjectDialogs)
{
    ObjectProps text;
    text.type = kTextObject;
    text.text = "Words";
    text.rect = {10, 10, 60, 30};
    CTextPropDlg textDialog(App(), text, &Window());
    ASSERT_TRUE(ShowActive(textDialog));
    ExpectLaidOut(textDialog, "Text Properties", true);
    textDialog.close();

    for (bool hilite : {false, true}) {
        ObjectProps image;
        image.type = kImageObject;
        image.rect = {10, 10, 10, 10};
        image.hasHiliteImage = hilite;
        CImagePropDlg imageDialog(App(), image, &Window());
        ASSERT_TRUE(ShowActive(imageDialog));
        ExpectLaidOut(imageDialog, hilite ? "Image Properties with a hilite image" : "Image Properties", true);
    }

    CColorDlg colors(App(), RGB(10, 20, 30), &Window());
    ASSERT_TRUE(ShowActive(colors));
    ExpectLaidOut(colors, "Colour chooser", true);
}

TEST_F(DialogLayoutTest, RecoveryDialogs)
{
    const CRecoveryFiles files;
    const std::string bitmap = files.Bitmap("a.bmp", 1);
    const std::string archive = files.Archive({bitmap}, files.Wave("s.wav"));
    CResourceNotFoundDlg missing(m_boxes, m_dialogs, archive, bitmap, &Window());
    ASSERT_TRUE(ShowActive(missing));
    ExpectLaidOut(missing, "Resource Not Found", true);
    missing.close();

    CRecoverResourcesDlg recover(archive, App(), &Window());
    ASSERT_TRUE(ShowActive(recover));
    ExpectLaidOut(recover, "Recover Resources", true);
}

TEST_F(DialogLayoutTest, AboutBox)
{
    CAboutDlg about(&Window());
    ASSERT_TRUE(ShowActive(about));
    ExpectLaidOut(about, "About", true);
}

TEST_F(DialogLayoutTest, Preferences)
{
    CPreferencesDlg preferences(&Window());
    ASSERT_TRUE(ShowActive(preferences));
    ExpectLaidOut(preferences, "Preferences", true);
}

}  // namespace
