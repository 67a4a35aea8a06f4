// Stored texts reach the screen decoded: UTF-8 as it is, anything else as
// Windows-1252, in the drawing context, the message box and font faces.

#include "platform/gui/QtStoredText.h"

#include "platform/core/Font.h"
#include "platform/gui/QtDrawingContext.h"
#include "platform/gui/QtFontFactory.h"
#include "platform/gui/QtMessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstring>

namespace {

struct Case {
    std::string stored;
    QString shown;
};

// A lone 0xE9 before a space is no valid UTF-8, so the third text is read as Windows-1252 and
// shows the same as the second. In the last text, 0x81 and 0x9D have no character in Windows-1252
// and come out as the code points of the same number.
const Case kCases[] = {
    {"Frame 1", QStringLiteral("Frame 1")},
    {"Caf\xc3\xa9 cr\xc3\xa8me", QStringLiteral("Caf\u00e9 cr\u00e8me")},
    {"Caf\xe9 cr\xe8me", QStringLiteral("Caf\u00e9 cr\u00e8me")},
    {"\x80 \x93quoted\x94", QStringLiteral("\u20ac \u201cquoted\u201d")},
    {"\x81\x9d", QStringLiteral("\u0081\u009d")},
};

TEST(QtStoredText, DecodesUtf8OrWindows1252)
{
    for (const Case& c : kCases)
        EXPECT_EQ(FromStored(c.stored), c.shown) << c.stored;
}

TEST(QtStoredText, StoresWhatIsTypedAsUtf8)
{
    // Covers UTF-8 sequences of two, three and four bytes; the last character takes two units in a
    // QString.
    EXPECT_EQ(ToStored(QStringLiteral("Caf\u00e9 \u20ac \U0001F3B5")), "Caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5");
    EXPECT_EQ(ToStored(QString()), "");
    // The round trip starts from the shown text: a text stored as Windows-1252 comes back as
    // UTF-8, so its bytes need not be the same.
    for (const Case& c : kCases)
        EXPECT_EQ(FromStored(ToStored(c.shown)), c.shown);
}

QImage Drawn(const std::string& text)
{
    QImage image(200, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends the painter before the image is handed out.
        QPainter painter(&image);
        CQtDrawingContext dc(painter);
        LOGFONT lf;
        std::strcpy(lf.lfFaceName, "Liberation Sans");
        lf.lfHeight = -16;
        const CFont font(lf);
        dc.SelectFont(&font);
        dc.DrawText(text, {2, 2, 198, 38});
    }
    return image;
}

TEST(QtStoredText, TheDrawingContextDrawsWindows1252AsItsCharacters)
{
    // The literals are split before the 1, since a hex escape takes in all the hex digits that
    // follow it: "\x9c1" would be one escape.
    const std::string utf8 = "Caf\xc3\xa9 \xe2\x82\xac \xe2\x80\x9c" "1\xe2\x80\x9d";
    const std::string windows1252 = "Caf\xe9 \x80 \x93" "1\x94";
    EXPECT_EQ(Drawn(windows1252), Drawn(utf8));
    // Guards the check above, which would also hold if nothing were drawn or if unknown characters
    // all came out as question marks.
    EXPECT_NE(Drawn(windows1252), Drawn("Caf? ? ?1?")) << "the test tells characters apart";

    QImage image(10, 10, QImage::Format_RGB32);
    QPainter painter(&image);
    CQtDrawingContext dc(painter);
    // Measuring has to decode as drawing does, or a text's rectangle would not fit its pixels.
    EXPECT_EQ(dc.CalcTextRect(windows1252, {0, 0, 0, 0}), dc.CalcTextRect(utf8, {0, 0, 0, 0}));
}

TEST(QtStoredText, FontFacesAreDecoded)
{
    LOGFONT lf;
    std::strcpy(lf.lfFaceName, "Caf\xe9 Sans");
    EXPECT_EQ(CQtFontFactory::Convert(lf).family(), QStringLiteral("Caf\u00e9 Sans"));
    std::strcpy(lf.lfFaceName, "Caf\xc3\xa9 Sans");
    EXPECT_EQ(CQtFontFactory::Convert(lf).family(), QStringLiteral("Caf\u00e9 Sans"));
}

TEST(QtStoredText, MessageBoxesShowDecodedPlainText)
{
    QString text, caption;
    // Starts as something other than PlainText, so that the value checked at the end can only come
    // from the box.
    Qt::TextFormat format = Qt::AutoText;
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) {
            ADD_FAILURE() << "no message box on screen";
            // Closes whatever is modal instead, so that the test fails rather than waits.
            if (modal)
                modal->close();
            return;
        }
        text = box->text();
        caption = box->windowTitle();
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    });
    CQtMessageBox boxes;
    EXPECT_EQ(boxes.Show("<b>Caf\xe9</b> cannot be read.", "OMDev \x80", MessageButtons::Ok), MessageAnswer::Ok);
    // text() returns the tags whatever the format is, so it takes the format check below to show
    // that they are not read as markup.
    EXPECT_EQ(text, QStringLiteral("<b>Caf\u00e9</b> cannot be read."));
    EXPECT_EQ(caption, QStringLiteral("OMDev \u20ac"));
    EXPECT_EQ(format, Qt::PlainText) << "a file name's \"<b>\" is no markup";
}

}  // namespace
