// The about box's version text: the program's own, one given, and none.

#include "designer/shell/AboutDlg.h"
#include "platform/core/ProgramVersion.h"

#include <QLineEdit>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <optional>
#include <string>

using designer::CAboutDlg;

namespace {

// The project's version is padded with zeros to four fields and joined by a comma and a space, so
// "1.0.3" becomes "1, 0, 3, 0". An empty version gives no file version at all rather than four
// zeros.
TEST(AboutVersion, FileVersionHasFourFieldsFromTheProjectVersion)
{
    struct Case {
        const char* project;
        std::optional<std::string> file;
    };
    const Case cases[] = {
        {"1.0", "1, 0, 0, 0"},
        {"1.0.3", "1, 0, 3, 0"},
        {"2.1.4.9", "2, 1, 4, 9"},
        {"7", "7, 0, 0, 0"},
        {"", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAboutDlg::FileVersionOf(c.project), c.file) << '"' << c.project << '"';
}

TEST(AboutVersion, ShowsTheFileVersionWithPeriodsOrUnknownVersion)
{
    struct Case {
        std::optional<std::string> file;
        const char* shown;
    };
    // Each comma becomes a period and the space after it stays, so "2, 10, 0, 0" is shown as "2.
    // 10. 0. 0".
    const Case cases[] = {
        {"1, 0, 0, 9", "1. 0. 0. 9"},
        {"2, 10, 0, 0", "2. 10. 0. 0"},
        {std::nullopt, "UnKnownVersion"},
    };
    for (const Case& c : cases) {
        CAboutDlg about(nullptr, c.file);
        EXPECT_EQ(about.Version().toStdString(), c.shown);
        // The box is found by its Qt object name, so renaming the widget fails here; the assertion
        // stops the test before the null pointer is used.
        const auto* box = about.findChild<QLineEdit*>(QStringLiteral("version"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), c.shown);
        EXPECT_TRUE(box->isReadOnly());
    }
}

TEST(AboutVersion, TheProgramShowsTheVersionItWasBuiltWith)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle().toStdString(), "About Ombrix Developer");
    // The anchors demand four numeric fields and nothing else, so the text for an unknown version
    // does not pass.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\. \\d+\\. \\d+\\. \\d+$")).match(about.Version()).hasMatch())
        << about.Version().toStdString();
}

// What --version prints is the about box's version, its fields joined by
// bare periods.
TEST(AboutVersion, TheCommandLinesVersionIsTheAboutBoxs)
{
    CAboutDlg about;
    EXPECT_EQ(QString(about.Version()).remove(' ').toStdString(), CProgramVersion::Dotted());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(QString::fromStdString(CProgramVersion::Dotted()))
                    .hasMatch())
        << CProgramVersion::Dotted();
}

}  // namespace
