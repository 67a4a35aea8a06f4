// omtool: the command-line companion of the console designer and player.

#include "tools/omtool/Commands.h"
#include "platform/core/ProgramVersion.h"
#include "tools/omtool/TerminalText.h"
#include "platform/audio/WavePlayer.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

namespace {

// Printed whole for --help, for an empty command line and for an unknown command. It is kept by
// hand apart from the chain of comparisons in main, so a new command needs an entry in both.
const char* const kUsage =
    "usage: omtool COMMAND ARGS...\n"
    "       omtool --help | --version\n"
    "  bitmap FILE\n"
    "      read FILE as the programs read a bitmap and print what was found as JSON\n"
    "  compose OUT.png WIDTHxHEIGHT [--fill RRGGBB] [BITMAP@X,Y[,transparent]]...\n"
    "      compose bitmaps onto a canvas filled with a colour and write it as PNG\n"
    "  dump-doc FILE\n"
    "      print every field of a console document as stored, as JSON\n"
    "  rewrite-doc IN OUT\n"
    "      read a console document as the designer does and write it again\n"
    "  dump-archive FILE\n"
    "      print the entries of a resource archive as JSON\n"
    "  archive DOC OUT.omr\n"
    "      write the resource archive of a console document as a build does\n"
    "  make-sample FOLDER\n"
    "      write the sample console (data file, archive and its sources) into FOLDER\n"
    "  render FOLDER OUT.png [--frame N] [--hover X,Y]\n"
    "      load a console folder as the player does and write one frame's painting\n"
    "  build PROJECT.omd [--into FOLDER] [--program NAME] [--runtime PATH]\n"
    "      build the console into FOLDER (made when missing, files in it replaced) as\n"
    "      Build Console does; the project file stays as it is\n"
    "  check PROJECT.omd [--medium FOLDER] [--json]\n"
    "      check the project as Build Console does first: one line a problem, status 1\n"
    "      with errors, 2 when the project cannot be read\n"
    "  import-image IN OUT.bmp [--dither diffusion|ordered|none]\n"
    "      convert a picture of any format to an 8-bit bitmap in console colours as the\n"
    "      designer's import does, and print what was written as JSON\n";

}  // namespace

// Hands the status back so that a command can report and leave in one statement, as in "return
// Fail(text, 2)". Line feeds in the message survive Escaped, so a name or path has to go through
// CTerminalText::Line before it is joined in, or it could start a line that looks like omtool's
// own.
int Fail(const QString& message, int status)
{
    QTextStream(stderr) << "omtool: " << CTerminalText::Escaped(message) << "\n";
    return status;
}

// Settles help and version first, then passes the remaining arguments to one command, whose result
// becomes the exit status. No Qt application object is made here; RunRenderCommand makes its own
// after it has set the environment.
int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    // The empty test has to come first, since front() needs an element. Help that was asked for is
    // a result, on standard output with status 0; a missing command is a mistake, on standard
    // error with status 2.
    if (args.isEmpty() || args.front() == "--help" || args.front() == "-h") {
        std::fputs(kUsage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? 2 : 0;
    }
    if (args.front() == "--version") {
        std::printf("omtool %s\n", CProgramVersion::Dotted().c_str());
        return 0;
    }
    // Takes the name off the list, so a command finds its own first argument at index 0 and its
    // size checks leave the name out.
    const QString command = args.takeFirst();
    // A reference to the one shared player, handed on only to the commands that take a sound
    // output.
    CSoundOutput& sounds = CWavePlayer::Instance();
    if (command == "bitmap")
        return RunBitmapCommand(args);
    if (command == "compose")
        return RunComposeCommand(args);
    if (command == "dump-doc")
        return RunDumpDocCommand(args);
    if (command == "rewrite-doc")
        return RunRewriteDocCommand(args);
    if (command == "dump-archive")
        return RunDumpArchiveCommand(args);
    if (command == "archive")
        return RunArchiveCommand(args, sounds);
    if (command == "make-sample")
        return RunMakeSampleCommand(args, sounds);
    if (command == "render")
        return RunRenderCommand(args, sounds);
    if (command == "build")
        return RunBuildCommand(args, sounds);
    if (command == "check")
        return RunCheckCommand(args);
    if (command == "import-image")
        return RunImportImageCommand(args);
    // The usage goes first, so the line naming the unknown command ends up last, where it is still
    // in view below the long text.
    std::fputs(kUsage, stderr);
    return Fail("unknown command: " + CTerminalText::Line(command), 2);
}
