// omtool make-sample FOLDER: writes a small console of our own, with
// several frames, background bitmaps, images with hilite images, texts,
// links of every command and sounds, ready for the player.

#include "tools/omtool/Commands.h"
#include "tools/omtool/TerminalText.h"

#include "designer/builder/ConsoleBuilder.h"
#include "designer/samples/StarterConsole.h"

#include "model/Failure.h"
#include "model/ResourceArchive.h"

#include <QTextStream>

#include <filesystem>

namespace fs = std::filesystem;

int RunMakeSampleCommand(const QStringList& args, CSoundOutput& sounds)
{
    if (args.size() != 1)
        return Fail("usage: omtool make-sample FOLDER", 2);
    const fs::path folder = fs::absolute(args.front().toLocal8Bit().toStdString());
    const fs::path previous = fs::current_path();
    try {
        fs::create_directories(folder);
        fs::current_path(folder);  // resources are named relative to it
        CStarterConsole sample(CStarterConsole::Kind::Sample, fs::current_path(), CStarterConsole::Names::Relative);
        const CConsole& console = sample.Console();
        for (const Failure& failure :
             CResourceArchive::WriteArchive("Ombrix.omr", sample.Catalog(), console.m_settings, console.Frames(),
                                            sounds))
            throw CFailureError(failure, "Ombrix.omr: " + designer::CConsoleBuilder::ArchiveMessage(failure).Text());
        sample.WriteDocument("Ombrix.dat");
        fs::current_path(previous);
    } catch (const std::exception& e) {
        fs::current_path(previous);
        return Fail(CTerminalText::Line(QString::fromLocal8Bit(e.what())), 1);
    }
    QTextStream(stdout) << CTerminalText::Line(QString::fromLocal8Bit(folder.string().c_str())) << "\n";
    return 0;
}
