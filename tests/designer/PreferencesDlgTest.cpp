// Tools > Preferences: the autosave interval and the backup choice, shown
// from the designer's settings and kept there on OK only.

#include "tests/designer/DesignerFixture.h"

#include "designer/shell/Autosave.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/DesignerSettings.h"
#include "designer/shell/PreferencesDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>

using namespace designer;

namespace {

// Runs the preferences dialog against the designer's settings store. Each table case clears the
// settings, writes the keys under test, builds the dialog, compares what it shows, changes its
// boxes and ends with accept or reject. The outcome is then read through the functions that hand
// out the settings, such as CAutosave::IntervalSeconds and GridSpacing, not from the dialog. An
// invalid QVariant in a table means that the key is left unwritten. The last test asks a started
// window for the state of the command.
TEST_F(DesignerTest, PreferencesShowTheSettingsAndKeepThemOnOkOnly)
{
    struct Case { QVariant interval, backup; int shownInterval; bool shownBackup; bool ok; };
    const Case cases[] = {
        {QVariant(), QVariant(), 60, true, true},     // unset: a minute, with a backup
        {QVariant(0), QVariant(false), 0, false, true},
        {QVariant(90), QVariant(true), 90, true, false},
        {QVariant(99999), QVariant(), 3600, true, false},
    };
    for (const Case& c : cases) {
        DesignerSettings().clear();
        if (c.interval.isValid())
            DesignerSettings().setValue(QStringLiteral("Autosave/IntervalSeconds"), c.interval);
        if (c.backup.isValid())
            DesignerSettings().setValue(QStringLiteral("Save/KeepBackup"), c.backup);
        CPreferencesDlg dialog;
        EXPECT_EQ(dialog.IntervalBox()->value(), c.shownInterval);
        EXPECT_EQ(dialog.BackupBox()->isChecked(), c.shownBackup);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Preferences"));
        EXPECT_EQ(dialog.BackupBox()->text(), QStringLiteral("Keep a backup of the previous version"));

        dialog.IntervalBox()->setValue(15);
        dialog.BackupBox()->setChecked(!c.shownBackup);
        if (c.ok)
            dialog.accept();
        else
            dialog.reject();
        // The shown value and the stored one can differ after a reject. For a stored 99999 the box
        // shows 3600, yet the interval read back is max(99999, 0) = 99999, because a cancelled
        // dialog does not write its limited value.
        const int stored = c.ok ? 15 : std::max(c.interval.isValid() ? c.interval.toInt() : 60, 0);
        EXPECT_EQ(CAutosave::IntervalSeconds(), stored);
        EXPECT_EQ(KeepBackupOnSave(), c.ok ? !c.shownBackup : c.shownBackup);
        if (c.ok) {
            // A stored text "true" would also convert to true and pass the check above, so the
            // type is compared too.
            EXPECT_EQ(DesignerSettings().value(QStringLiteral("Save/KeepBackup")).typeId(), QMetaType::Bool);
        }
    }
}

TEST_F(DesignerTest, PreferencesKeepHowImportedPicturesAreDithered)
{
    using Dither = CPaletteConverter::Dither;
    // shown and chosen are indexes into the dither box: 0 diffusion, 1 ordered, 2 none. kept is
    // what ImportDither gives afterwards.
    struct Case { QVariant stored; int shown; int chosen; bool ok; Dither kept; };
    const Case cases[] = {
        {QVariant(), 0, 2, true, Dither::None},  // unset: diffusion
        {QVariant("ordered"), 1, 0, true, Dither::Diffusion},
        {QVariant("none"), 2, 1, true, Dither::Ordered},
        {QVariant("none"), 2, 0, false, Dither::None},
        {QVariant("sideways"), 0, 1, false, Dither::Diffusion},  // not a name: the default
    };
    for (const Case& c : cases) {
        DesignerSettings().clear();
        if (c.stored.isValid())
            DesignerSettings().setValue(QStringLiteral("Import/Dither"), c.stored);
        CPreferencesDlg dialog;
        ASSERT_EQ(dialog.DitherBox()->count(), 3);
        EXPECT_EQ(dialog.DitherBox()->itemText(2), QStringLiteral("None"));
        EXPECT_EQ(dialog.DitherBox()->currentIndex(), c.shown);
        dialog.DitherBox()->setCurrentIndex(c.chosen);
        if (c.ok)
            dialog.accept();
        else
            dialog.reject();
        EXPECT_EQ(ImportDither(), c.kept);
    }
    DesignerSettings().clear();
}

TEST_F(DesignerTest, PreferencesKeepTheGridSpacingOnOkHeldToItsRange)
{
    struct Case { QVariant stored; int shown; int typed; bool ok; int kept; };
    // The last two rows type the value already shown, so the box does not change and OK still has
    // to leave the limited number: 1000 becomes 256 and 0 becomes 2. The rejected 4 leaves 16.
    for (const Case& c : {Case{QVariant(), 8, 12, true, 12}, Case{QVariant(16), 16, 4, false, 16},
                          Case{QVariant(1000), 256, 256, true, 256}, Case{QVariant(0), 2, 2, true, 2}}) {
        DesignerSettings().clear();
        if (c.stored.isValid())
            DesignerSettings().setValue(QStringLiteral("Editor/GridSpacing"), c.stored);
        CPreferencesDlg dialog;
        EXPECT_EQ(dialog.GridBox()->value(), c.shown);
        dialog.GridBox()->setValue(c.typed);
        if (c.ok)
            dialog.accept();
        else
            dialog.reject();
        EXPECT_EQ(GridSpacing(), c.kept);
    }
}

TEST_F(DesignerTest, PreferencesIsAToolsCommand)
{
    Start();
    const std::optional<CommandState> state = Window().QueryCommand(cmd::kPreferences);
    // An empty state has nothing to point to, so the test stops here before reading it.
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->enabled);
}

}  // namespace
