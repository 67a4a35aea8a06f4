/*
 * Opens a project for the commands and turns an exception on the way into a message on standard
 * error and a null result. OpenProject supplies the catalog and resolver, OpenAsDesigner reads the
 * document with them, and OpenFailure words what went wrong.
 */
#include "tools/omtool/DesignerOpen.h"

#include "tools/omtool/Commands.h"
#include "tools/omtool/TerminalText.h"

#include "model/DocumentFormat.h"
#include "model/ProjectPaths.h"
#include "designer/builder/FailureMessage.h"

#include <QTextStream>

designer::BuildMessage OpenFailure(const std::string& path, const std::exception& error)
{
    if (const auto* failure = dynamic_cast<const CFailureError*>(&error))
        return designer::MessageFor(failure->GetFailure());
    // An exception that carries no failure of its own is told as a plain "cannot open" with the
    // path; its what() text is dropped.
    return designer::MessageFor(failure::CannotOpen{path});
}

std::unique_ptr<CConsole> OpenAsDesigner(const std::string& path, CResourceResolver& resolver)
{
    try {
        const CProjectPaths paths = CProjectPaths::ForProject(path);
        auto console = CDocumentFormat::Read(path, resolver, &paths);
        if (console->m_bDefaultBackgroundMissing)
            QTextStream(stderr) << "omtool: Failed to load def bg image.\n";
        return console;
    } catch (const std::exception& e) {
        Fail(CTerminalText::Message(OpenFailure(path, e)), 1);
        return nullptr;
    }
}

std::unique_ptr<OpenedProject> OpenProject(const std::string& path)
{
    auto project = std::make_unique<OpenedProject>();
    project->console = OpenAsDesigner(path, project->resolver);
    if (!project->console)
        return nullptr;
    return project;
}
