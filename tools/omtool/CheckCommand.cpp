// omtool check PROJECT.omd [--medium FOLDER] [--json]: the check Build
// Console runs first, one line (or JSON object) a problem.

#include "tools/omtool/Commands.h"
#include "tools/omtool/DesignerOpen.h"
#include "tools/omtool/TerminalText.h"

#include "model/LoadingResolver.h"
#include "platform/gui/QtStoredText.h"
#include "model/ResourceCatalog.h"
#include "designer/builder/BuildPaths.h"
#include "designer/builder/ConsoleCheck.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <cstdio>
#include <optional>

using namespace designer;

namespace {

// Opens a project, runs CConsoleCheck over its frames against a medium folder, and prints what it
// finds as text lines or as one JSON array. Both forms come from the same list of problems, in the
// same order. The status is the summary for scripts: 0 when there are no errors, 1 when there are
// some, and 2 when the check could not be run at all.
const char* const kUsage = "usage: omtool check PROJECT.omd [--medium FOLDER] [--json]";

struct CheckArguments {
    std::string project;
    std::optional<std::string> medium;
    bool json = false;
};

// Takes arguments in any order and gives nothing if one of them does not fit.
std::optional<CheckArguments> Parse(const QStringList& args)
{
    CheckArguments parsed;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        // The conditions also catch repeats: a second --json, or a --medium that is repeated or
        // has no value, matches no branch, since the project branch refuses a leading "--", and
        // ends in the refusal.
        if (arg == "--json" && !parsed.json) {
            parsed.json = true;
        } else if (arg == "--medium" && !parsed.medium && i + 1 < args.size()) {
            parsed.medium = QFile::encodeName(args[++i]).toStdString();
        } else if (parsed.project.empty() && !arg.startsWith("--")) {
            parsed.project = QFile::encodeName(arg).toStdString();
        } else {
            return std::nullopt;
        }
    }
    // An empty argument passes as a project above but leaves the field empty, so it is refused
    // here.
    if (parsed.project.empty())
        return std::nullopt;
    return parsed;
}

// The message on one line, as a problem's line ends.
QString OneLine(const QString& text)
{
    // A copy, because replace changes the string it is called on.
    QString line = text;
    return line.replace('\n', ' ');
}

// These names are the "kind" values in the JSON output, so changing one changes what its readers
// see. A new CheckKind needs a case here, or it is reported as an empty string.
const char* KindName(CheckKind kind)
{
    switch (kind) {
    case CheckKind::MissingFile: return "missing-file";
    case CheckKind::UnreadableFile: return "unreadable-file";
    case CheckKind::NoSuchFrame: return "no-such-frame";
    case CheckKind::TargetNotOnMedium: return "target-not-on-medium";
    case CheckKind::OutsideFrame: return "outside-frame";
    case CheckKind::Unreached: return "unreached";
    case CheckKind::FaceSubstituted: return "face-substituted";
    case CheckKind::FaceNowhere: return "face-nowhere";
    case CheckKind::LinkOverNothing: return "link-over-nothing";
    case CheckKind::LargeFile: return "large-file";
    }
    return "";
}

QJsonObject JsonOf(const CheckProblem& p)
{
    QJsonObject object;
    object["severity"] = p.error ? "error" : "warning";
    object["kind"] = KindName(p.kind);
    // A negative index marks a problem that belongs to no frame. The key is still written, as
    // null, so each object has the same keys.
    if (p.frameIndex >= 0)
        object["frame"] = QJsonObject{{"name", FromStored(p.frameName)}, {"number", p.frameNumber}};
    else
        object["frame"] = QJsonValue::Null;
    if (!p.objectKind.empty()) {
        QJsonObject what{{"kind", QString::fromStdString(p.objectKind)}, {"name", FromStored(p.objectName)}};
        // Counted from one for the reader: index 0 is shown as 1. A negative index gives null,
        // while the kind and name are kept.
        what["number"] = p.objectIndex >= 0 ? QJsonValue(p.objectIndex + 1) : QJsonValue::Null;
        object["object"] = what;
    } else {
        object["object"] = QJsonValue::Null;
    }
    object["message"] = OneLine(FromStored(p.message.Text()));
    return object;
}

}  // namespace

int RunCheckCommand(const QStringList& args)
{
    const std::optional<CheckArguments> parsed = Parse(args);
    if (!parsed)
        return Fail(kUsage, 2);
    const auto project = OpenProject(parsed->project);
    // 2, not 1, so that a project that did not open is not mistaken for one whose check found
    // errors.
    if (!project)
        return 2;
    const std::unique_ptr<CConsole>& console = project->console;
    // The medium holds the console's folder at its root, unless told.
    const std::string medium = parsed->medium.value_or(CBuildPaths(console->m_settings, DesignerFolder()).Folder());
    const std::vector<CheckProblem> problems = CConsoleCheck::Run(console->m_settings, console->Frames(), medium);
    if (parsed->json) {
        QJsonArray list;
        for (const CheckProblem& p : problems)
            list.append(JsonOf(p));
        const QByteArray line = CTerminalText::JsonLine(list);
        // Written by length as raw bytes, with no text stream to encode them a second time.
        std::fwrite(line.constData(), 1, std::size_t(line.size()), stdout);
    } else {
        QTextStream out(stdout);
        // OneLine is applied to the result of Message, so a line feed still in it becomes a space
        // and one problem stays on one line.
        for (const CheckProblem& p : problems)
            out << (p.error ? "error: " : "warning: ") << CTerminalText::Line(FromStored(CConsoleCheck::Where(p)))
                << ": " << OneLine(CTerminalText::Message(p.message)) << "\n";
    }
    // Warnings alone leave the status at 0.
    return CConsoleCheck::HasErrors(problems) ? 1 : 0;
}
