// Restoring archive entries into files: one forward pass over the archive
// with a save dialog per entry found, names matched regardless of letter
// case, and a message for every failure.

#include "tests/designer/RecoveryFixture.h"
#include "tests/support/ScriptedFileDialogs.h"
#include "tests/support/ScriptedMessageBox.h"

#include "model/ArchiveEntry.h"
#include "platform/core/ByteOrder.h"
#include "resources/StringTables.h"
#include "designer/build/ResourceRecovery.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>

using namespace designer;

namespace {

namespace fs = std::filesystem;

// Expected messages come from the same string table as the designer's own texts, so a reworded
// string does not break the tests that use it.
std::string Text(int id)
{
    return DesignerStrings().Text(id);
}

// Swaps upper and lower case through the whole path, folders included, so "b.bmp" becomes "B.BMP".
// Digits, dots and slashes pass through unchanged.
std::string FlipCase(std::string text)
{
    for (char& c : text) {
        // The character functions are undefined for negative values other than EOF, and a plain
        // char may be negative.
        const auto u = static_cast<unsigned char>(c);
        c = char(std::islower(u) ? std::toupper(u) : std::tolower(u));
    }
    return text;
}

// Sets up an archive of three bitmaps and a wave, with the source files still on disk to compare
// against. Restored files go to a separate folder, so whatever appears there was put there by the
// test or by Restore.
class RestoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Each bitmap gets its own pixel index, so their bytes differ and restoring the wrong
        // entry shows up in a comparison.
        m_a = m_files.Bitmap("a.bmp", 1);
        m_b = m_files.Bitmap("b.bmp", 2);
        m_c = m_files.Bitmap("c.bmp", 3);
        m_wave = m_files.Wave("s.wav");
        // The bitmaps are passed out of order on purpose, because the tests depend on the
        // archive's order and not on the order of this list.
        m_archive = m_files.Archive({m_c, m_a, m_b}, m_wave);
        std::vector<ArchiveEntry> entries;
        // A fatal failure here or in the order check below keeps the test body from running, so
        // the tests can rely on the entries being a, b, c and the wave.
        ASSERT_TRUE(CResourceArchive::ListNames(m_archive, entries));
        for (const ArchiveEntry& entry : entries)
            m_entries.push_back(entry);
        // The catalog's order: by name.
        ASSERT_EQ(Names(), (std::vector<std::string>{m_a, m_b, m_c, m_wave}));
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const ArchiveEntry& entry : m_entries)
            names.push_back(entry.name);
        return names;
    }

    // Only makes the path. Neither the file nor any folder in the name is created, which the
    // missing-folder cases rely on.
    std::string Out(const std::string& name) const { return m_out.File(name); }

    // The names directly inside the output folder, as a set because directory iteration has no
    // fixed order. Names starting with a dot are included, so a leftover temporary file is seen
    // too.
    std::set<std::string> Written() const
    {
        std::set<std::string> names;
        for (const fs::directory_entry& e : fs::directory_iterator(m_out.Path()))
            names.insert(e.path().filename().string());
        return names;
    }

    // The texts of the boxes shown since the test began, in the order shown. Comparing the whole
    // list also catches a message too many.
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const CScriptedMessageBox::Shown& box : m_boxes.ShownBoxes())
            texts.push_back(box.text);
        return texts;
    }

    CRecoveryFiles m_files;
    CTempDir m_out;
    // Answers are queued before the call that needs them and used in order, for boxes and for file
    // dialogs alike. Both objects keep a record of what was shown, which grows over the whole
    // test.
    CScriptedMessageBox m_boxes;
    CScriptedFileDialogs m_dialogs;
    std::string m_a, m_b, m_c, m_wave, m_archive;
    // In archive order, with the offsets that the tests use to damage or rename a chosen entry.
    std::vector<ArchiveEntry> m_entries;
};

// A cancelled save is not a failure: Restore goes on to the next name and still returns true.
TEST_F(RestoreTest, ThreeNamesWithTheMiddleSaveCancelled)
{
    m_dialogs.AnswerSaveFile(Out("a.bmp"));
    m_dialogs.Cancel(CScriptedFileDialogs::Kind::SaveFile);
    m_dialogs.AnswerSaveFile(Out("c.bmp"));
    std::string out;
    EXPECT_TRUE(CResourceRecovery::Restore(m_boxes, m_dialogs, m_archive, {m_a, m_b, m_c}, out));
    // With several names, out ends up with the result for the last one, here the path chosen for
    // c.
    EXPECT_EQ(out, Out("c.bmp"));
    EXPECT_EQ(CTempDir::Read(Out("a.bmp")), CTempDir::Read(m_a));
    EXPECT_EQ(CTempDir::Read(Out("c.bmp")), CTempDir::Read(m_c));
    EXPECT_EQ(Written(), (std::set<std::string>{"a.bmp", "c.bmp"})) << "nothing for b, no temporary file left";
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());

    const std::vector<CScriptedFileDialogs::Shown>& shown = m_dialogs.ShownDialogs();
    ASSERT_EQ(shown.size(), 3u);
    const std::string asked[] = {m_a, m_b, m_c};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(shown[i].kind, CScriptedFileDialogs::Kind::SaveFile);
        EXPECT_EQ(shown[i].request.title, "Save Restored Resource");
        EXPECT_EQ(shown[i].request.filter, "Bitmap Files (*.bmp)|*.bmp||");
        EXPECT_EQ(shown[i].request.defaultExtension, "bmp");
        EXPECT_EQ(shown[i].request.initialPath, fs::path(asked[i]).filename().string()) << "the file name is proposed";
    }
}

// When the save is cancelled, out holds the resource's name instead of a path, so a true result
// alone does not mean that a file was written.
TEST_F(RestoreTest, CancelledSaveLeavesTheNameAsked)
{
    m_dialogs.Cancel(CScriptedFileDialogs::Kind::SaveFile);
    std::string out;
    EXPECT_TRUE(CResourceRecovery::Restore(m_boxes, m_dialogs, m_archive, {m_b}, out));
    EXPECT_EQ(out, m_b);
    EXPECT_TRUE(Written().empty());
}

TEST_F(RestoreTest, NamesAreFoundRegardlessOfLetterCase)
{
    // One bitmap and one wave, because the filter and the default extension follow the kind of the
    // entry found.
    const struct {
        std::string* source;
        const char* filter;
        const char* extension;
    } cases[] = {
        {&m_b, "Bitmap Files (*.bmp)|*.bmp||", "bmp"},
        {&m_wave, "Sound Files (*.wav)|*.wav||", "wav"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(*c.source);
        const std::string asked = FlipCase(*c.source);
        // Without a letter to flip, the two names would be equal and the case would prove nothing.
        ASSERT_NE(asked, *c.source);
        const std::string target = Out(fs::path(*c.source).filename().string());
        m_dialogs.AnswerSaveFile(target);
        std::string out;
        EXPECT_TRUE(CResourceRecovery::Restore(m_boxes, m_dialogs, m_archive, {asked}, out));
        EXPECT_EQ(out, target);
        EXPECT_EQ(CTempDir::Read(target), CTempDir::Read(*c.source));
        // The dialog record still holds the earlier case, so the latest one is at the back.
        const CScriptedFileDialogs::Shown& shown = m_dialogs.ShownDialogs().back();
        EXPECT_EQ(shown.request.initialPath, fs::path(*c.source).filename().string()) << "the name as stored";
        EXPECT_EQ(shown.request.filter, c.filter);
        EXPECT_EQ(shown.request.defaultExtension, c.extension);
    }
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

// The archive holds a, b, c and the wave. Looking for c passes a and b; looking for a then starts
// at the wave and reaches the end. The caller must therefore ask for names in archive order.
TEST_F(RestoreTest, TheWalkOnlyGoesForward)
{
    // c is found after a and b; a is behind the walk by then.
    m_dialogs.AnswerSaveFile(Out("c.bmp"));
    m_boxes.Answer(MessageAnswer::Ok);
    std::string out;
    // One name not found makes the result false even though c was restored and its file stays.
    EXPECT_FALSE(CResourceRecovery::Restore(m_boxes, m_dialogs, m_archive, {m_c, m_a}, out));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{DesignerStrings().Format(strings::designer::kResourceNotInArchive, {m_a})}));
    EXPECT_EQ(out, m_a) << "the wave's entry was read for a";
    EXPECT_EQ(Written(), (std::set<std::string>{"c.bmp"}));
}

// The search for the missing name reads through all four entries, so a is reported as well
// although the archive has it. Each name gets its own message, hence two queued answers.
TEST_F(RestoreTest, AMissingNameUsesUpTheEntries)
{
    const std::string missing = m_files.Dir().File("gone.bmp");
    m_boxes.Answer(MessageAnswer::Ok);
    m_boxes.Answer(MessageAnswer::Ok);
    std::string out;
    EXPECT_FALSE(CResourceRecovery::Restore(m_boxes, m_dialogs, m_archive, {missing, m_a}, out));
    EXPECT_EQ(Messages(),
              (std::vector<std::string>{DesignerStrings().Format(strings::designer::kResourceNotInArchive, {missing}),
                                        DesignerStrings().Format(strings::designer::kResourceNotInArchive, {m_a})}));
    EXPECT_TRUE(m_dialogs.ShownDialogs().empty());
}

TEST_F(RestoreTest, FailuresAreShownAndWriteNothing)
{
    // Returns a copy of the entry with that exact name. The name must be one of the four that
    // SetUp checked, since the result of the search is used directly.
    const auto entry = [&](const std::string& name) {
        return *std::find_if(m_entries.begin(), m_entries.end(), [&](const ArchiveEntry& e) { return e.name == name; });
    };
    const struct {
        const char* what;
        // A function, so that a damaged archive is made only when its case runs.
        std::function<std::string()> archive;
        std::string asked;
        // Set only where the run gets as far as the save dialog; the other cases fail before one
        // is needed.
        std::optional<std::string> saveAs;
        std::string message;
    } cases[] = {
        {"not an archive", [&] { return m_a; }, m_a, {}, Text(strings::designer::kArchiveHeaderUnreadable)},
        {"no such file",
         [&] { return m_files.Dir().File("none.omr"); },
         m_a,
         {},
         Text(strings::designer::kArchiveFileException)},
        {"a folder",
         [&] { return m_files.Dir().Path().string(); },
         m_a,
         {},
         Text(strings::designer::kArchiveFileException)},
        {"an entry header cut short",
         [&] {
             // Everything in front of c's header is kept, so the walk gets past a and b and fails
             // while reading the header of c.
             const std::uint64_t cut = entry(m_c).headerOffset + 100;
             return m_files.Changed(m_archive, "cut.omr", [&](auto& bytes) { bytes.resize(cut); });
         },
         m_c,
         {},
         Text(strings::designer::kCannotReadArchive)},
        {"a bitmap that does not load",
         [&] {
             // Bitmap files begin with the letters BM, so changing the first data byte spoils the
             // signature while the entry's header stays valid.
             const ArchiveEntry e = entry(m_b);
             return m_files.Changed(m_archive, "bad.omr", [&](auto& bytes) { bytes[e.dataOffset] = 'X'; });
         },
         m_b,
         {},
         DesignerStrings().Format(strings::designer::kCannotRecoverResource, {m_b})},
        {"a wave that is not a wave",
         [&] {
             // In a RIFF file the letters WAVE stand at byte 8, after RIFF and a four-byte size.
             // Changing the W leaves a RIFF file of another form.
             const ArchiveEntry e = entry(m_wave);
             return m_files.Changed(m_archive, "nowave.omr", [&](auto& bytes) { bytes[e.dataOffset + 8] = 'X'; });
         },
         m_wave,
         {},
         DesignerStrings().Format(strings::designer::kCannotRecoverResource, {m_wave})},
        {"an unknown type",
         [&] {
             // The type is the little-endian 32-bit number at the very start of the entry's
             // header, and 7 is not a type Restore knows.
             const ArchiveEntry e = entry(m_b);
             return m_files.Changed(m_archive, "type.omr", [&](auto& bytes) { StoreLe32(&bytes[e.headerOffset], 7); });
         },
         m_b,
         {},
         Text(strings::designer::kUnrecognizedArchivedFile) + m_b},
        {"a target that cannot be written", [&] { return m_archive; }, m_b, Out("no/such/folder/b.bmp"),
         DesignerStrings().Format(strings::designer::kCannotWriteRestoredResource,
                                  {Out("no/such/folder/b.bmp"), std::strerror(ENOENT)})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string archive = c.archive();
        if (c.saveAs)
            m_dialogs.AnswerSaveFile(*c.saveAs);
        m_boxes.Answer(MessageAnswer::Ok);
        // Boxes pile up over the cases, so each case checks that exactly one was added.
        const std::size_t before = m_boxes.ShownBoxes().size();
        std::string out;
        EXPECT_FALSE(CResourceRecovery::Restore(m_boxes, m_dialogs, archive, {c.asked}, out));
        ASSERT_EQ(m_boxes.ShownBoxes().size(), before + 1);
        EXPECT_EQ(m_boxes.ShownBoxes().back().text, c.message);
        EXPECT_TRUE(Written().empty());
    }
}

// A file that cannot be written is said with its own message, naming the
// file and the reason; the entries after it are still restored. The
// longest name a file may have is written like any other.
TEST_F(RestoreTest, AnUnwritableTargetStopsOnlyItsOwnEntry)
{
    // 251 letters and the four of ".bmp" make 255 bytes, the usual limit for one file name; the
    // case with 252 makes 256 and is refused. A temporary file in the same folder whose name was
    // longer than the target's would fail here.
    const std::string longest = std::string(251, 'n') + ".bmp";
    const struct {
        const char* what;
        std::string target;
        std::function<void()> prepare;
        std::string reason;  // empty: written
    } cases[] = {
        {"a missing folder", Out("no/such/folder/b.bmp"), [] {}, std::strerror(ENOENT)},
        {"a name longer than a file may have", Out(std::string(252, 'n') + ".bmp"), [] {}, std::strerror(ENAMETOOLONG)},
        {"a read-only file", Out("locked.bmp"),
         [&] {
             // The file already there holds a's bytes while b is to be restored, so an overwrite
             // would be noticed.
             fs::copy_file(m_a, Out("locked.bmp"));
             // Renaming over a file needs write access to its folder, not to the file, so this
             // mode alone does not protect it from being replaced. The expected reason is a fixed
             // text and not one from errno.
             fs::permissions(Out("locked.bmp"), fs::perms(0444));
         },
         "the file is read-only"},
        {"the longest name", Out(longest), [] {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Files from the case before would pass for results of this one. The folder itself goes
        // too, so it has to be made again.
        fs::remove_all(m_out.Path());
        fs::create_directory(m_out.Path());
        c.prepare();
        std::error_code none;
        // The overload with an error code is needed because the 256-byte name makes the status
        // call fail, and the plain overload would throw. With it, such a target counts as absent
        // and is compared as empty bytes before and after.
        const auto before = fs::exists(c.target, none) ? CTempDir::Read(c.target) : std::vector<std::uint8_t>{};
        // The answers match the order of the names: a goes to its usual file, b to the target
        // under test, c to its usual file.
        m_dialogs.AnswerSaveFile(Out("a.bmp"));
        m_dialogs.AnswerSaveFile(c.target);
        m_dialogs.AnswerSaveFile(Out("c.bmp"));
        if (!c.reason.empty())
            m_boxes.Answer(MessageAnswer::Ok);
        const std::size_t shown = m_boxes.ShownBoxes().size();
        std::string out;
        // The result is true only when the target for b could be written too.
        EXPECT_EQ(CResourceRecovery::Restore(m_boxes, m_dialogs, m_archive, {m_a, m_b, m_c}, out), c.reason.empty());
        EXPECT_EQ(CTempDir::Read(Out("a.bmp")), CTempDir::Read(m_a));
        EXPECT_EQ(CTempDir::Read(Out("c.bmp")), CTempDir::Read(m_c)) << "the entry after it is restored";
        if (c.reason.empty()) {
            EXPECT_EQ(m_boxes.ShownBoxes().size(), shown);
            EXPECT_EQ(CTempDir::Read(c.target), CTempDir::Read(m_b));
        } else {
            ASSERT_EQ(m_boxes.ShownBoxes().size(), shown + 1);
            EXPECT_EQ(m_boxes.ShownBoxes().back().text,
                      DesignerStrings().Format(strings::designer::kCannotWriteRestoredResource, {c.target, c.reason}));
            EXPECT_EQ(fs::exists(c.target, none) ? CTempDir::Read(c.target) : std::vector<std::uint8_t>{}, before)
                << "what was there stays";
        }
        // Temporary files are recognised by a leading dot, which none of the targets has.
        const std::set<std::string> left = Written();
        EXPECT_EQ(std::count_if(left.begin(), left.end(), [](const std::string& n) { return n[0] == '.'; }), 0)
            << "no temporary file left";
    }
}

// Whoever wrote the archive chose its names: the save dialog proposes only
// a file name, which holds no control character.
TEST_F(RestoreTest, TheSaveDialogProposesOnlyAFileName)
{
    // Both kinds of slash end a folder, and a last part of ".." leaves nothing to propose. Each
    // control character becomes one underscore: the bytes c2 9b are a single character in UTF-8,
    // so together with 7f they give two underscores. A lone e9 is not valid UTF-8 but is no
    // control character, and it stays.
    const struct {
        std::string stored;
        std::string proposed;
    } cases[] = {
        {"../../x.bmp", "x.bmp"},
        {"/etc/cron.daily/evil.bmp", "evil.bmp"},
        {"C:\\Windows\\..\\w.bmp", "w.bmp"},
        {"a\nb\r\x1b[2J\x7f\xc2\x9b.bmp", "a_b__[2J__.bmp"},
        {"pic\xe9.bmp", "pic\xe9.bmp"},
        {"dir/..", ""},
        {"plain.bmp", "plain.bmp"},
    };
    const ArchiveEntry b = m_entries[1];
    ASSERT_EQ(b.name, m_b);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.proposed);
        // The name must be shorter than its field, so that at least one zero byte is left to end
        // it.
        ASSERT_LT(c.stored.size(), std::size_t(ArchiveEntry::kNameSize));
        // Each case starts from the untouched archive, so changes do not add up.
        const std::string archive = m_files.Changed(m_archive, "named.omr", [&](auto& bytes) {
            // The name field starts 12 bytes into the header. It is cleared first because the old
            // name is a full path, and its tail would otherwise follow a short name such as
            // "x.bmp".
            std::fill_n(&bytes[b.headerOffset + 12], ArchiveEntry::kNameSize, 0);
            std::copy(c.stored.begin(), c.stored.end(), &bytes[b.headerOffset + 12]);
        });
        m_dialogs.Cancel(CScriptedFileDialogs::Kind::SaveFile);
        std::string out;
        // The entry is asked for by its raw stored name; only the proposal in the dialog is
        // cleaned.
        EXPECT_TRUE(CResourceRecovery::Restore(m_boxes, m_dialogs, archive, {c.stored}, out));
        ASSERT_FALSE(m_dialogs.ShownDialogs().empty());
        EXPECT_EQ(m_dialogs.ShownDialogs().back().request.initialPath, c.proposed);
        EXPECT_TRUE(Written().empty());
    }
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

// Messages write a control character as its hex code, so a line feed shows as the four characters
// \x0a, where the save dialog would propose an underscore.
TEST_F(RestoreTest, MessagesShowNamesWithTheirControlCharactersEscaped)
{
    const std::string asked = "gone\n\x1b[2J.bmp";
    m_boxes.Answer(MessageAnswer::Ok);
    std::string out;
    EXPECT_FALSE(CResourceRecovery::Restore(m_boxes, m_dialogs, m_archive, {asked}, out));
    EXPECT_EQ(Messages(), std::vector<std::string>{DesignerStrings().Format(strings::designer::kResourceNotInArchive,
                                                                            {std::string("gone\\x0a\\x1b[2J.bmp")})});
}

TEST_F(RestoreTest, ListNamesAppendsInArchiveOrder)
{
    // An entry already in the list shows that the names are added behind it and that the list is
    // not cleared.
    std::vector<std::string> names{"kept"};
    EXPECT_TRUE(CResourceRecovery::ListNames(m_archive, names));
    std::vector<std::string> expected{"kept"};
    const std::vector<std::string> stored = Names();
    expected.insert(expected.end(), stored.begin(), stored.end());
    EXPECT_EQ(names, expected);

    const std::string cut = m_files.Changed(m_archive, "cut.omr", [](auto& bytes) { bytes.resize(bytes.size() / 2); });
    // A file that is no archive, one cut to half its length and one that does not exist: each
    // fails without adding a name to the list.
    for (const std::string& bad : {m_a, cut, m_files.Dir().File("none.omr")}) {
        std::vector<std::string> none;
        EXPECT_FALSE(CResourceRecovery::ListNames(bad, none)) << bad;
        EXPECT_TRUE(none.empty());
    }
    EXPECT_TRUE(m_boxes.ShownBoxes().empty()) << "listing shows nothing";
}

}  // namespace
