// omtool dump-doc, rewrite-doc and archive: console documents as the
// designer reads and writes them.

#include "tools/omtool/Commands.h"
#include "tools/omtool/DesignerOpen.h"
#include "tools/omtool/DocumentDump.h"
#include "tools/omtool/TerminalText.h"

#include "designer/builder/ConsoleBuilder.h"

#include "model/Console.h"
#include "model/DocumentFormat.h"
#include "model/ProjectPaths.h"
#include "model/ResourceArchive.h"
#include "model/ResourceCatalog.h"
#include "model/LoadingResolver.h"
#include "model/ResourceResolver.h"
#include "designer/builder/FailureMessage.h"

#include <QTextStream>

namespace {

std::string Local(const QString& s)
{
    // Paths are handed to the model as narrow strings in the locale's encoding.
    return s.toLocal8Bit().toStdString();
}

void PrintJson(const QJsonObject& object)
{
    QTextStream(stdout) << CTerminalText::JsonLine(object);
}

// The message the designer shows when a document or archive is not saved.
designer::BuildMessage SaveRefused(const CFailureError& error)
{
    return designer::MessageFor(error.GetFailure());
}

}  // namespace

int RunDumpDocCommand(const QStringList& args)
{
    if (args.size() != 1)
        return Fail("usage: omtool dump-doc FILE", 2);
    const std::string path = Local(args.front());
    try {
        CDocumentFormat::ReadBuffer bytes;
        CDocumentFormat::ReadBytes(path, bytes);
        // The whole document is checked before its first byte is written, so standard output gets
        // either the dump or the "ok": false line below, not both.
        DumpDocument(bytes, stdout);
    } catch (const CFormatError& e) {
        // A damaged document is a result here, not a failure of the command: the message goes to
        // standard output as JSON and the status stays 0. Scripts must look at "ok".
        PrintJson({{"ok", false}, {"message", QString::fromLocal8Bit(OpenFailure(path, e).Text())}});
    } catch (const CFailureError& e) {
        return Fail(CTerminalText::Line(QString::fromLocal8Bit(e.what())), 1);
    }
    return 0;
}

int RunRewriteDocCommand(const QStringList& args)
{
    if (args.size() != 2)
        return Fail("usage: omtool rewrite-doc IN OUT", 2);
    const auto project = OpenProject(Local(args[0]));
    // OpenAsDesigner has already reported the reason, so only the status is left to give.
    if (!project)
        return 1;
    const std::unique_ptr<CConsole>& console = project->console;
    const std::string out = Local(args[1]);
    try {
        // Built from OUT, not IN, since these paths serve the document being written.
        const CProjectPaths paths = CProjectPaths::ForProject(out);
        CDocumentFormat::Write(out, console->m_settings, console->Frames(), CSafeFileWriter::Backup::None,
                               CSafeFileWriter::ReadOnly::Replace, &paths);
    } catch (const CFailureError& e) {
        return Fail(CTerminalText::Message(SaveRefused(e)), 1);
    }
    return 0;
}

int RunArchiveCommand(const QStringList& args, CSoundOutput& sounds)
{
    if (args.size() != 2)
        return Fail("usage: omtool archive DOC OUT.omr", 2);
    const auto project = OpenProject(Local(args[0]));
    if (!project)
        return 1;
    // A reference into project, which must stay alive while the console and its catalog are being
    // archived.
    const std::unique_ptr<CConsole>& console = project->console;
    const std::string out = Local(args[1]);
    std::vector<designer::BuildMessage> messages;
    try {
        // Failures come back in two ways: those WriteArchive returns are gathered here, while a
        // record that is too long is thrown and ends the write.
        for (const Failure& failure :
             CResourceArchive::WriteArchive(out, project->catalog, console->m_settings, console->Frames(), sounds))
            messages.push_back(designer::CConsoleBuilder::ArchiveMessage(failure));
    } catch (CRecordTooLong& e) {
        // The file is set before SaveRefused takes the failure out of e, so that the message is
        // made with it.
        e.SetFile(out);
        messages = {SaveRefused(e)};
    }
    // Fail is called for its output alone; the status comes from the list. Two failures print two
    // messages and the command returns 1 once.
    for (const designer::BuildMessage& message : messages)
        Fail(CTerminalText::Message(message), 1);
    return messages.empty() ? 0 : 1;
}
