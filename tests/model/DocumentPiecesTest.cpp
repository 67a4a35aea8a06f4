/*
 * Holds documents made in pieces by CDocumentPieces against the same documents serialized whole by
 * CDocumentFormat, whose bytes are the reference. The cut rule is tested alone on bare frames; the
 * fixture's tests then run consoles with thousands of objects through Make and join the pieces.
 * One CDocumentPieces serves several Make calls within a test, so that anything left over from a
 * large, refused or failed document would show in the next one. An overlong string must raise the
 * same CRecordTooLong either way, and an exception from the writing callback must come out of
 * Make.
 */
#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/DocumentPieces.h"
#include "model/LinkObject.h"
#include "model/LoadingResolver.h"
#include "tests/model/ModelFixtures.h"
#include "model/ObjectProps.h"
#include "model/RecordTooLong.h"
#include "model/ResourceCatalog.h"
#include "model/TextObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <span>
#include <stdexcept>
#include <thread>

using Cut = CDocumentPieces::Cut;

// GoogleTest finds this by argument-dependent lookup, which searches the namespace of
// CDocumentPieces. Inside the unnamed namespace below it would not be found, and a failed
// comparison would no longer print cuts as {1, 0}.
void PrintTo(const Cut& cut, std::ostream* out)
{
    *out << "{" << cut.frame << ", " << cut.object << "}";
}

namespace {

struct CutsCase {
    const char* name;
    std::vector<int> objects;  // in each frame
    std::size_t perPiece;
    // Expected starts as frame index and object index, both from 0. The first is {0, 0} even when
    // there are no frames.
    std::vector<Cut> cuts;
};

// A piece starts at a frame's head when the one before ends with a frame's
// last object, else inside the frame; empty frames go with the next object.
TEST(DocumentPiecesCuts, APieceEveryGivenNumberOfObjects)
{
    // With two objects a piece, {1, 3} fills the first piece with frame 0's object and object 0 of
    // frame 1, so the second starts at {1, 1}. In {2, 0, 0, 2} the first piece ends with frame 0;
    // the second starts at {1, 0} and takes both empty frames and the last two objects. {2, 0}
    // still needs a second piece, to hold the empty frame.
    const CutsCase cases[] = {
        {"NoFrames", {}, 2, {{0, 0}}},
        {"EmptyFrames", {0, 0, 0}, 2, {{0, 0}}},
        {"FewerThanAPiece", {1}, 2, {{0, 0}}},
        {"ExactlyAPiece", {2}, 2, {{0, 0}}},
        {"APieceAndOne", {3}, 2, {{0, 0}, {0, 2}}},
        {"ThreePiecesInAFrame", {5}, 2, {{0, 0}, {0, 2}, {0, 4}}},
        {"FramesEndingAPiece", {2, 1}, 2, {{0, 0}, {1, 0}}},
        {"AFrameAcrossTwoPieces", {1, 3}, 2, {{0, 0}, {1, 1}}},
        {"EmptyFramesAfterACut", {2, 0, 0, 2}, 2, {{0, 0}, {1, 0}}},
        {"AnEmptyFrameLast", {2, 0}, 2, {{0, 0}, {1, 0}}},
    };
    for (const CutsCase& c : cases) {
        CResourceCatalog catalog;
        CLoadingResolver resolver{catalog};
        ObjectProps link;
        link.type = kLinkObject;
        // Owns the frames while the vector below lends plain pointers to Cuts. Each frame is on
        // the heap, so its pointer stays valid when this vector grows.
        std::vector<std::unique_ptr<CConsoleFrame>> owned;
        std::vector<CConsoleFrame*> frames;
        for (const int count : c.objects) {
            owned.push_back(std::make_unique<CConsoleFrame>(resolver));
            for (int i = 0; i < count; ++i)
                owned.back()->AppendObject(std::make_unique<CLinkObject>(link));
            frames.push_back(owned.back().get());
        }
        EXPECT_EQ(CDocumentPieces::Cuts(frames, c.perPiece), c.cuts) << c.name;
    }
}

class DocumentPiecesTest : public ::testing::Test {
protected:
    // Frames of these many objects each (texts and links in turn), so that
    // pieces start at heads, inside frames and after empty frames.
    std::unique_ptr<CConsole> MakeConsole(const std::vector<std::size_t>& objects)
    {
        auto console = std::make_unique<CConsole>(m_resolver);
        console->m_settings = ConsoleSettings::NewProject();
        console->m_settings.m_nFirstFrame = 2;
        for (std::size_t f = 0; f < objects.size(); ++f) {
            auto frame = std::make_unique<CConsoleFrame>(m_resolver);
            frame->SetSize(320, 240);
            frame->m_strName = "Frame " + std::to_string(f + 1);
            frame->m_nNumber = int(f + 1);
            for (std::size_t o = 0; o < objects[f]; ++o) {
                // Even indexes give links and odd ones texts. The refused string test counts on
                // this to find a link by its index.
                if (o % 2) {
                    frame->AppendObject(std::make_unique<CTextObject>("Text " + std::to_string(o), POINT{int(o), 1},
                                                                      TestFont(), RGB(1, 2, 3), RGB(4, 5, 6)));
                } else {
                    ObjectProps link;
                    link.type = kLinkObject;
                    link.command = kLaunchApplication;
                    // Frame and object index both go into the target, so a piece that is lost,
                    // repeated or out of order changes the joined bytes.
                    link.target = "setup" + std::to_string(f) + "\\" + std::to_string(o) + ".exe";
                    link.rect = {int(o), 0, int(o) + 10, 10};
                    frame->AppendObject(std::make_unique<CLinkObject>(link));
                }
            }
            console->m_frames.push_back(std::move(frame));
        }
        return console;
    }

    static std::vector<std::uint8_t> Joined(const CDocumentPieces& pieces)
    {
        std::vector<std::uint8_t> bytes;
        for (const auto piece : pieces.Pieces())
            bytes.insert(bytes.end(), piece.begin(), piece.end());
        return bytes;
    }

    // Taken when the fixture is built, on the thread that runs the test and calls Make.
    const std::thread::id m_thread = std::this_thread::get_id();
    CTempDir m_dir;
    CResourceCatalog m_catalog;
    CLoadingResolver m_resolver{m_catalog};
    // Pieces at heads, inside frames, after empty frames and at the end.
    const std::vector<std::size_t> m_layout{0, 1500, CDocumentPieces::kObjectsPerPiece, 0, 3, 2000, 0};
};

TEST_F(DocumentPiecesTest, PiecesAreTheDocumentsBytes)
{
    const auto console = MakeConsole(m_layout);
    const auto expected = CDocumentFormat::Serialize(console->m_settings, console->Frames());
    CDocumentPieces pieces;
    // The second and third rounds reuse what the first left in the object; bytes not cleared
    // between them would make the document longer than expected.
    for (int save = 0; save < 3; ++save) {
        std::vector<std::uint8_t> handed;
        // The callback can be called more than once, each time with some of the pieces, so the
        // bytes are appended in the order they are handed over.
        pieces.Make(console->m_settings, console->Frames(), [&](std::span<const std::span<const std::uint8_t>> made) {
            EXPECT_EQ(std::this_thread::get_id(), m_thread) << "written on the saving thread";
            for (const auto piece : made)
                handed.insert(handed.end(), piece.begin(), piece.end());
        });
        EXPECT_GT(pieces.Pieces().size(), 4u);
        EXPECT_TRUE(Joined(pieces) == expected) << "save " << save;
        EXPECT_TRUE(handed == expected) << "save " << save;
    }
    // A small document after a large one: one piece, nothing of the last.
    const auto small = MakeConsole({3});
    // Without a callback Make only builds the pieces, which are then read through Pieces().
    pieces.Make(small->m_settings, small->Frames());
    EXPECT_EQ(pieces.Pieces().size(), 1u);
    EXPECT_TRUE(Joined(pieces) == CDocumentFormat::Serialize(small->m_settings, small->Frames()));

    const std::string path = m_dir.File("large.omd");
    CDocumentFormat::Write(path, console->m_settings, console->Frames());
    EXPECT_TRUE(CTempDir::Read(path) == expected);
}

// A string over its limit anywhere in a large document is refused as it is
// in one made whole: the same field and length, at the same offset.
TEST_F(DocumentPiecesTest, ARefusedStringIsReportedWhereItIsInTheWholeDocument)
{
    const auto console = MakeConsole(m_layout);
    CDocumentPieces pieces;
    // Frame 1 lies near the start and frame 5 near the end, where the offset has to include all
    // the pieces before it.
    for (const std::size_t frame : {1u, 5u}) {
        CConsoleFrame& f = *console->m_frames[frame];
        // These frames have 1500 and 2000 objects, so this is object 1498 or 1998: an even index,
        // hence a link.
        CScreenObject* object = f.Objects()[f.GetObjectCount() - 2];
        ObjectProps props;
        object->GetProps(props);
        ASSERT_EQ(props.type, kLinkObject);
        props.target.assign(300, 't');
        object->SetProps(props);

        std::uint64_t expected = 0;
        try {
            CDocumentFormat::Serialize(console->m_settings, console->Frames());
            // FAIL leaves the test, as there is no offset to compare with. ADD_FAILURE below goes
            // on, so that the target is still put back.
            FAIL() << "serialized";
        } catch (const CRecordTooLong& e) {
            expected = e.Offset();
        }
        try {
            pieces.Make(console->m_settings, console->Frames());
            ADD_FAILURE() << "made in pieces";
        } catch (const CRecordTooLong& e) {
            EXPECT_EQ(e.Offset(), expected) << frame;
            EXPECT_EQ(e.Field(), RecordField::kLinkTarget);
            EXPECT_EQ(e.Length(), 300u);
        }
        // Through a save: what was written of it goes with the temporary file.
        const std::string path = m_dir.File("refused.omd");
        EXPECT_THROW(CDocumentFormat::Write(path, console->m_settings, console->Frames()), CRecordTooLong);
        EXPECT_TRUE(std::filesystem::is_empty(m_dir.Path())) << frame;
        // A short target again, or the next round would be stopped by this frame's string before
        // it reached frame 5.
        props.target = "back";
        object->SetProps(props);
    }
    pieces.Make(console->m_settings, console->Frames());
    EXPECT_TRUE(Joined(pieces) == CDocumentFormat::Serialize(console->m_settings, console->Frames()));
}

// A write that fails stops the document: the failure is raised once every
// piece under way is done, and the next document is made whole.
TEST_F(DocumentPiecesTest, AFailedWriteIsRaised)
{
    const auto console = MakeConsole(m_layout);
    CDocumentPieces pieces;
    int calls = 0;
    EXPECT_THROW(pieces.Make(console->m_settings, console->Frames(),
                             [&](std::span<const std::span<const std::uint8_t>>) {
                                 ++calls;
                                 throw std::runtime_error("disk full");
                             }),
                 std::runtime_error);
    // One call also proves that the callback was reached, so the exception came from the write and
    // not from making the pieces.
    EXPECT_EQ(calls, 1) << "nothing is written after the failure";
    std::vector<std::uint8_t> handed;
    pieces.Make(console->m_settings, console->Frames(), [&](std::span<const std::span<const std::uint8_t>> made) {
        for (const auto piece : made)
            handed.insert(handed.end(), piece.begin(), piece.end());
    });
    EXPECT_TRUE(handed == CDocumentFormat::Serialize(console->m_settings, console->Frames()));
}

}  // namespace
