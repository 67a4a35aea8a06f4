#include "tests/designer/BuildFixture.h"

#include "model/LinkObject.h"
#include "model/ObjectCodes.h"
#include "designer/shell/FramesTree.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace designer;

namespace {

const std::string kWaves = OMBRIX_TEST_DATA "/wav/";

}  // namespace

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void BuildTest::SetUp()
{
    DesignerTest::SetUp();
    m_strImage = m_project.Bitmap("picture.bmp", 16, 8, 40);
    m_strHilite = m_project.Bitmap("picture-lit.bmp", 16, 8, 41);
    m_strClick = kWaves + "kick.wav";
    m_strOver = kWaves + "8bit.wav";
    m_strStartup = kWaves + "16-bit-8kHz-noBext-mono.wav";
}

void BuildTest::TearDown()
{
    m_commands.reset();
    DesignerTest::TearDown();
}

void BuildTest::StartWithProject()
{
    m_project.Settings().m_bStartupSound = true;
    m_project.Settings().m_strStartupSound = m_strStartup;
    CConsoleFrame& frame = m_project.AddFrame("Frame 1", 2, "Welcome");
    m_project.AddImage(frame, {10, 20}, m_strImage, m_strHilite);
    CLinkObject& link = m_project.AddLink(frame, {5, 5, 60, 40}, kLaunchApplication);
    link.m_strTarget = m_strImage;  // a file there is: the check finds no error
    link.m_bHasClickSound = true;
    link.m_strClickSound = m_strClick;
    link.m_bHasOverSound = true;
    link.m_strOverSound = m_strOver;
    frame.m_bHasSound = true;
    frame.m_strSound = m_strClick;  // stored once
    Start(m_project.Write());
    m_commands = std::make_unique<CBuildCommands>(App(), Window().Tree(), DesignerFolder());
}

void BuildTest::InstallRuntime()
{
    const std::string path = DesignerFolder() + "omdev.bin";
    std::ofstream(path) << "#!/bin/sh\n{ pwd; echo \"$@\"; } > started.txt\n";
    std::filesystem::permissions(path, std::filesystem::perms(0755));
}

void BuildTest::Build(const std::function<void(CBuildDlg&)>& act)
{
    WithBuildDialog([this] { m_commands->Build(&Window()); }, act);
}

void BuildTest::WithBuildDialog(const std::function<void()>& command, const std::function<void(CBuildDlg&)>& act)
{
    // The dialog runs its own loop: the timer finds it there.
    QElapsedTimer clock;
    clock.start();
    bool acted = false;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<CBuildDlg*>(QApplication::activeModalWidget());
        if (dialog && !acted) {
            acted = true;
            act(*dialog);
        } else if (dialog && clock.elapsed() > 20000) {
            ADD_FAILURE() << "the build dialog stayed open";
            dialog->reject();
        }
    });
    timer.start(10);
    command();
    EXPECT_TRUE(acted) << "no build dialog";
}

void BuildTest::BuildInto(const std::string& base, const std::string& newFolder, const std::string& program)
{
    const bool exists = std::filesystem::is_directory(base + newFolder);
    if (exists)
        m_boxes.Answer(MessageAnswer::Yes);
    m_dialogs.AnswerFolder(base);
    Build([&](CBuildDlg& dialog) {
        Button(dialog, "1028")->click();
        Box(dialog, CBuildDlg::kNewFolder)->setText(QString::fromStdString(newFolder));
        if (!program.empty())
            Box(dialog, CBuildDlg::kProgramFile)->setText(QString::fromStdString(program));
        Button(dialog, "IDOK")->click();
    });
}

std::string BuildTest::ProgramFile() const
{
    return m_app->Settings().m_strProgramFolder + m_app->Settings().m_strProgramName;
}

QLineEdit* BuildTest::Box(CBuildDlg& dialog, int id)
{
    QLineEdit* box = dialog.findChild<QLineEdit*>(QString::number(id));
    EXPECT_NE(box, nullptr) << id;
    return box;
}

QPushButton* BuildTest::Button(CBuildDlg& dialog, const char* name)
{
    QPushButton* button = dialog.findChild<QPushButton*>(QString::fromLatin1(name));
    EXPECT_NE(button, nullptr) << name;
    return button;
}

std::vector<std::string> BuildTest::Messages() const
{
    std::vector<std::string> texts;
    for (const auto& shown : m_boxes.ShownBoxes())
        texts.push_back(shown.text);
    return texts;
}
