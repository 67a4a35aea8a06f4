// omtool render FOLDER OUT.png [--frame N] [--hover X,Y]: loads a console
// folder exactly as the player does and writes the painting of one frame.

#include "tools/omtool/Commands.h"
#include "tools/omtool/TerminalText.h"

#include "runtime/ConsoleApp.h"
#include "model/ConsoleFrame.h"
#include "runtime/ConsoleView.h"
#include "runtime/MainFrame.h"
#include "platform/core/MessageBox.h"
#include "platform/gui/QtPlatform.h"

#include <QApplication>
#include <QImage>
#include <QRegularExpression>
#include <QTextStream>

#include <filesystem>
#include <optional>

namespace {

using namespace runtime;

// The player's messages, written to standard error instead of shown.
class CErrorStreamMessages : public CMessageBox {
public:
    // Answers Ok at once whatever buttons were asked for, so a rendering never waits for a user.
    // Escaped keeps the line feeds of a message that has several lines.
    MessageAnswer Show(const std::string& text, const std::string& caption, MessageButtons) override
    {
        QTextStream(stderr) << CTerminalText::Escaped(QString::fromLocal8Bit(caption.c_str()) + ": " +
                                                    QString::fromLocal8Bit(text.c_str()))
                            << "\n";
        return MessageAnswer::Ok;
    }
};

struct RenderArgs {
    QString folder, out;
    std::optional<int> frame;
    std::optional<QPoint> hover;
};

// Takes the list by value because it eats it from the front: the two paths first, then options
// strictly in pairs of name and value. An empty result stands for any mistake, and the caller
// answers it with the usage line.
std::optional<RenderArgs> Parse(QStringList args)
{
    if (args.size() < 2)
        return std::nullopt;
    // A braced list is evaluated from left to right, so the first takeFirst is surely the folder
    // and the second the output; a call with parentheses would not promise that order.
    RenderArgs r{args.takeFirst(), args.takeFirst(), {}, {}};
    while (!args.isEmpty()) {
        const QString option = args.takeFirst();
        if (args.isEmpty())
            return std::nullopt;
        const QString value = args.takeFirst();
        // Stays false for an option that neither branch knows, so unknown names and bad values are
        // turned down by the same test below.
        bool ok = false;
        if (option == "--frame") {
            r.frame = value.toInt(&ok);
        } else if (option == "--hover") {
            // The anchors make the whole value match: "12,-4" gives the point (12, -4), while "12,
            // 4" and "12" are refused.
            const auto m = QRegularExpression(R"(^(-?\d+),(-?\d+)$)").match(value);
            ok = m.hasMatch();
            if (ok)
                r.hover = QPoint(m.captured(1).toInt(), m.captured(2).toInt());
        }
        if (!ok)
            return std::nullopt;
    }
    return r;
}

int Render(const RenderArgs& args, CSoundOutput& sounds)
{
    CErrorStreamMessages messages;
    CConsoleApp app(messages, sounds);
    const auto folder = std::filesystem::path(args.folder.toLocal8Bit().toStdString());
    // The working directory belongs to the whole process, so it is kept here and put back right
    // after loading, whether that worked or not. Otherwise a relative OUT.png would be written
    // inside the console folder.
    const auto previous = std::filesystem::current_path();
    std::error_code error;
    std::filesystem::current_path(folder, error);
    if (error)
        return Fail("cannot enter " + CTerminalText::Line(args.folder), 1);
    const bool loaded = app.Load("", folder.string() + "/");
    std::filesystem::current_path(previous);
    // Adds no line of its own: what the app reports through its message box has already gone to
    // standard error.
    if (!loaded)
        return 1;
    CConsoleFrame* frame = args.frame ? app.FindFrame(*args.frame) : app.GetFirstFrame();
    if (!frame)
        return Fail(QString("no frame numbered %1").arg(*args.frame), 1);
    CMainFrame window(app);
    // The frame has to be set before the hover, and the hover before Render, so that the painting
    // shows this frame with the pointer at that point.
    window.SetFrame(frame);
    if (args.hover)
        window.View()->HoverAt(*args.hover);
    // The format is named, so the file is a PNG whatever ending the path has.
    if (!window.View()->Render().save(args.out, "PNG"))
        return Fail("cannot write " + CTerminalText::Line(args.out), 1);
    QTextStream(stdout) << CTerminalText::Line(args.out) << "\n";
    return 0;
}

}  // namespace

int RunRenderCommand(const QStringList& argList, CSoundOutput& sounds)
{
    const auto args = Parse(argList);
    if (!args)
        return Fail("usage: omtool render FOLDER OUT.png [--frame N] [--hover X,Y]", 2);
    // Has to come before the QApplication, which picks its platform plugin while it is
    // constructed. Offscreen lets the command run without a display; a value the user has set is
    // kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A rendering plays nothing: the frame's and the link's sounds go nowhere.
    qputenv("SDL_AUDIODRIVER", "dummy");
    // QApplication keeps a reference to argc and uses argv as long as it lives, so these are
    // locals declared before it and outlive it.
    int argc = 1;
    char name[] = "omtool";
    char* argv[] = {name, nullptr};
    QApplication qtApp(argc, argv);
    CQtPlatform::Install();
    return Render(*args, sounds);
}
