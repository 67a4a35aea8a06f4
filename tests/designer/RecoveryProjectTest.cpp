// A project opened where its bitmaps are missing: the designer offers to
// restore each from the build's archive, at its old path, before the
// project shows.

#include "tests/designer/DesignerFixture.h"
#include "tests/designer/ProjectFixture.h"
#include "tests/designer/RecoveryFixture.h"

#include "model/ImageObject.h"
#include "model/LoadingResolver.h"
#include "model/ProjectPaths.h"
#include "designer/build/ResourceNotFoundDlg.h"
#include "designer/build/ResourceRecovery.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameEditView.h"
#include "designer/shell/CommandDispatcher.h"
#include "designer/shell/CommandIds.h"
#include "designer/shell/FramesTree.h"
#include "designer/shell/ProjectFiles.h"

#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>
#include <optional>

using namespace designer;

namespace {

namespace fs = std::filesystem;

class RecoveryProjectTest : public DesignerTest {
protected:
    void SetUp() override
    {
        DesignerTest::SetUp();
        m_one = m_project.Bitmap("one.bmp", 8, 6, 10);
        m_two = m_project.Bitmap("two.bmp", 5, 4, 20);
        CConsoleFrame& frame = m_project.AddFrame("Start", 1, "Start");
        m_project.AddImage(frame, {10, 10}, m_one);
        m_project.AddImage(frame, {50, 10}, m_two);
        m_archive = m_files.Archive({m_one, m_two}, "");
        m_project.Settings().m_strArchivePath = m_archive;
        m_path = m_project.Write();
        m_bytesOne = CTempDir::Read(m_one);
        m_bytesTwo = CTempDir::Read(m_two);
        // Another machine: the bitmaps are not there.
        fs::remove(m_one);
        fs::remove(m_two);

        Start();
        m_recovery = std::make_unique<CResourceRecovery>(App(), &Window());
        Resolver().SetRecovery([this](const std::string& name, std::string& restored) {
            return m_recovery->RecoverMissing(name, restored);
        });
    }

    void TearDown() override
    {
        Resolver().SetRecovery({});
        m_recovery.reset();
        DesignerTest::TearDown();
    }

    CLoadingResolver& Resolver() { return dynamic_cast<CLoadingResolver&>(App().Resolver()); }

    // Opens the project, choosing the archive in each Resource Not Found
    // dialog and answering its save dialog with the next of saves (nothing:
    // cancel); the names the dialogs asked for.
    std::vector<std::string> Open(std::vector<std::optional<std::string>> saves)
    {
        std::size_t next = 0;
        std::vector<std::string> asked;
        bool opened = false;
        WhileDialogs<CResourceNotFoundDlg>(
            [&](CResourceNotFoundDlg& dialog) {
                asked.push_back(dialog.findChild<QLineEdit*>("1082")->text().toStdString());
                m_shownArchives.push_back(dialog.findChild<QLineEdit*>("1083")->text().toStdString());
                EXPECT_FALSE(Window().updatesEnabled()) << "nothing paints while the project is read";
                // The open project went before this one's objects were made,
                // and this one shows only once read.
                EXPECT_EQ(Window().Tree().Frames().size(), 0u) << "no frame while the project is read";
                m_dialogs.AnswerOpenFile(m_archive);
                if (next < saves.size() && saves[next])
                    m_dialogs.AnswerSaveFile(*saves[next]);
                else
                    m_dialogs.Cancel(CScriptedFileDialogs::Kind::SaveFile);
                ++next;
                dialog.findChild<QPushButton*>("1088")->click();
                dialog.findChild<QPushButton*>("1")->click();
            },
            [&] { opened = Window().Files().OpenDocumentFile(m_path); });
        EXPECT_TRUE(opened);
        Settle();
        return asked;
    }

    // Opens the project, cancelling the first Resource Not Found dialog and
    // restoring the others at their old paths; how many dialogs showed.
    int OpenCancellingTheFirst()
    {
        bool opened = false;
        int shown = 0;
        const int count = WhileDialogs<CResourceNotFoundDlg>(
            [&](CResourceNotFoundDlg& dialog) {
                if (shown++ == 0) {
                    dialog.findChild<QPushButton*>("2")->click();
                    return;
                }
                m_dialogs.AnswerOpenFile(m_archive);
                m_dialogs.AnswerSaveFile(dialog.findChild<QLineEdit*>("1082")->text().toStdString());
                dialog.findChild<QPushButton*>("1088")->click();
                dialog.findChild<QPushButton*>("1")->click();
            },
            [&] { opened = Window().Files().OpenDocumentFile(m_path); });
        EXPECT_TRUE(opened);
        Settle();
        return count;
    }

    std::vector<const CImageObject*> Images() const
    {
        std::vector<const CImageObject*> images;
        const std::vector<CConsoleFrame*> frames = m_window->Tree().Frames();
        EXPECT_EQ(frames.size(), 1u);
        for (CScreenObject* o : frames.at(0)->Objects())
            images.push_back(dynamic_cast<const CImageObject*>(o));
        return images;
    }

    CProjectFixture m_project;
    CRecoveryFiles m_files;
    std::unique_ptr<CResourceRecovery> m_recovery;
    std::string m_one, m_two, m_archive, m_path;
    std::vector<std::uint8_t> m_bytesOne, m_bytesTwo;
    std::vector<std::string> m_shownArchives;  // what each dialog started with
};

TEST_F(RecoveryProjectTest, MissingBitmapsComeBackAtTheirOldPaths)
{
    // Each save dialog proposes the old path; the user confirms it.
    EXPECT_EQ(Open({m_one, m_two}), (std::vector<std::string>{m_one, m_two})) << "one dialog per missing bitmap";
    EXPECT_EQ(m_shownArchives, (std::vector<std::string>{m_archive, m_archive}))
        << "the archive of the project being opened, not of the one open before";
    EXPECT_EQ(CTempDir::Read(m_one), m_bytesOne);
    EXPECT_EQ(CTempDir::Read(m_two), m_bytesTwo);
    const std::vector<const CImageObject*> images = Images();
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0]->GetImageName(), m_one);
    EXPECT_EQ(images[1]->GetImageName(), m_two);
    EXPECT_TRUE(images[0]->IsImageLoaded() && images[1]->IsImageLoaded());
    EXPECT_TRUE(Window().updatesEnabled());
    EXPECT_TRUE(m_boxes.ShownBoxes().empty());
}

// Recovery given up, in its dialog or in its save dialog: the image keeps
// its name and place, shows as a box bearing its name, and is saved as it
// was read.
TEST_F(RecoveryProjectTest, AnImageWhoseRecoveryIsGivenUpIsKeptAndSavedAsItWasRead)
{
    for (const bool cancelDialog : {false, true}) {
        SCOPED_TRACE(cancelDialog ? "dialog cancelled" : "save dialog cancelled");
        if (cancelDialog)
            EXPECT_EQ(OpenCancellingTheFirst(), 1) << "the second bitmap was restored the first time round";
        else
            EXPECT_EQ(Open({std::nullopt, m_two}), (std::vector<std::string>{m_one, m_two})) << "no second offer for the first";
        EXPECT_FALSE(fs::exists(m_one));
        const std::vector<const CImageObject*> images = Images();
        ASSERT_EQ(images.size(), 2u);
        EXPECT_FALSE(images[0]->IsImageLoaded());
        EXPECT_EQ(images[0]->GetImageName(), m_one);
        EXPECT_EQ(images[0]->GetPosition(), (POINT{10, 10}));
        EXPECT_TRUE(images[1]->IsImageLoaded());
        EXPECT_EQ(App().ChangeCount(), 0) << "a bitmap not found is no change";

        // The editor shows a box where the bitmap would be.
        CFrameEditView* view = CDesignerFrame::Of(*Window().Tree().Frames().at(0)).View();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->Render().pixel(12, 12) & 0xFFFFFF, 0xE0E0E0u);
        EXPECT_EQ(view->ObjectAt({40, 40}), images[0]) << "the box can be picked";

        const std::string saved = m_project.File(cancelDialog ? "again2.omd" : "again.omd");
        m_dialogs.AnswerSaveFile(saved);
        Window().Dispatcher().Dispatch(cmd::kSaveAs);
        ASSERT_TRUE(fs::exists(saved));
        CResourceCatalog catalog;
        CLoadingResolver plain(catalog);
        const CProjectPaths paths = CProjectPaths::ForProject(saved);
        const auto console = CDocumentFormat::Read(saved, plain, &paths);
        const auto* image = dynamic_cast<const CImageObject*>(console->m_frames.at(0)->GetFirstObject());
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->GetImageName(), m_one);
        EXPECT_EQ(image->GetPosition(), (POINT{10, 10}));
        // The fixture stores its names absolute; the designer, beside the
        // project, relative.
        const auto original = CDocumentFormat::Read(m_path, plain, &paths);
        EXPECT_EQ(CDocumentFormat::ReadBytes(saved), CDocumentFormat::Serialize(original->m_settings, original->Frames(), &paths))
            << "saved as it was read";
    }
}

// The archive a project names is offered only while that project is read:
// later recoveries start from the open project's settings.
TEST_F(RecoveryProjectTest, OnceReadTheOpenProjectsArchiveIsOffered)
{
    std::vector<std::uint8_t> cut = CTempDir::Read(m_path);
    cut.resize(cut.size() - 1);  // damaged at its very end, after the bitmaps
    const std::string damaged = m_files.Dir().Write("damaged.omd", cut);
    const struct {
        const char* what;
        std::function<void()> read;
    } cases[] = {
        {"a project read", [&] { Open({std::nullopt, std::nullopt}); }},
        {"a read that failed",
         [&] {
             m_boxes.Answer(MessageAnswer::Ok);
             WhileDialogs<CResourceNotFoundDlg>([](CResourceNotFoundDlg& dialog) { dialog.reject(); },
                                                [&] { EXPECT_FALSE(Window().Files().OpenDocumentFile(damaged)); });
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.read();
        App().Settings().m_strArchivePath = "/media/disc/Ombrix.omr";
        std::string shown;
        WhileDialogs<CResourceNotFoundDlg>(
            [&](CResourceNotFoundDlg& dialog) {
                shown = dialog.findChild<QLineEdit*>("1083")->text().toStdString();
                dialog.reject();
            },
            [&] {
                std::string restored;
                EXPECT_FALSE(m_recovery->RecoverMissing(m_one, restored));
            });
        EXPECT_EQ(shown, "/media/disc/Ombrix.omr");
    }
}

}  // namespace
