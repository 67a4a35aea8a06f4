#include "designer/build/BuildCommands.h"

#include "model/ConsoleSettings.h"
#include "platform/core/MessageBox.h"
#include "platform/desktop/ProcessLauncher.h"
#include "resources/StringTables.h"
#include "platform/gui/QtStoredText.h"
#include "designer/build/BuildDlg.h"
#include "designer/build/BuildEnvironment.h"
#include "designer/builder/BundleCache.h"
#include "designer/builder/ConsoleBuilder.h"
#include "designer/builder/DiscImage.h"
#include "designer/builder/FailureMessage.h"
#include "designer/shell/FramesTree.h"

#include <QGuiApplication>
#include <QStandardPaths>

#include <algorithm>
#include <utility>

#include <QLibraryInfo>

namespace designer {

namespace {

const std::string& Caption()
{
    return DesignerStrings().Text(57344);
}

// The wait cursor while a build writes, until Restore or the end.
class CWaitCursor {
public:
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { Restore(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    void Restore()
    {
        if (std::exchange(m_bOn, false))
            QGuiApplication::restoreOverrideCursor();
    }

private:
    bool m_bOn = true;
};

}  // namespace

CBuildCommands::CBuildCommands(CBuildEnvironment& env, CFramesTree& tree, std::string designerFolder)
    : m_env(env), m_tree(tree), m_strDesignerFolder(std::move(designerFolder)), m_built(RuntimePath())
{
}

std::string CBuildCommands::RuntimePath() const
{
    return DesignerStrings().Format(61286, {m_strDesignerFolder});
}

std::vector<CheckProblem> CBuildCommands::Check()
{
    const CBuildPaths paths(m_env.Settings(), m_strDesignerFolder);
    std::vector<CheckProblem> problems = CConsoleCheck::Run(m_env.Settings(), m_tree.Frames(), paths.Folder());
    if (m_reportCheck)
        m_reportCheck(problems);
    return problems;
}

void CBuildCommands::Build(QWidget* parent)
{
    const std::vector<CheckProblem> problems = Check();
    if (CConsoleCheck::HasErrors(problems)) {
        std::string errors;
        for (const CheckProblem& problem : problems)
            if (problem.error)
                errors += (errors.empty() ? "" : "\n") + CConsoleCheck::Line(problem);
        if (ShowMessage(m_env.Boxes(), DesignerStrings().Format(61499, {errors}), Caption(),
                        MessageButtons::YesNoDefaultNo) != MessageAnswer::Yes)
            return;
    }
    CBuildDlg dialog(CBuildPaths(m_env.Settings(), m_strDesignerFolder), m_env, parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    CWaitCursor wait;
    // The new paths are the project's now, saved with it.
    m_env.UpdateChangeCount(true, false);
    CConsoleBuilder builder(RuntimePath(), m_env.Sounds());
    // The player's window system plugin travels with the console.
    builder.SetPluginsFolder(QLibraryInfo::path(QLibraryInfo::PluginsPath).toStdString());
    builder.SetCacheFolder(
        CBundleCache::FolderIn(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation).toStdString()));
    const BuildLocation location = dialog.Paths().Location();
    std::vector<BuildFailure> failures = builder.Build(location, m_env.Settings(), m_env.Catalog(), m_tree.Frames());
    // Without its copy the folder keeps whatever program it held.
    if (std::none_of(failures.begin(), failures.end(),
                     [](const BuildFailure& failure) { return failure.step == BuildStep::Program; }))
        m_built.Add(location.programFolder + location.programName);
    // The image is of a whole console: only after a build that went well.
    if (failures.empty() && dialog.WritesDiscImage()) {
        const std::string image = CDiscImage::BesideFolder(location.buildFolder);
        try {
            CDiscImage::Write(location.buildFolder, image, FromStored(m_env.Settings().m_strDefaultTitle).toStdString());
        } catch (const CFailureError& error) {
            failures.push_back({BuildStep::DiscImage, MessageFor(error.GetFailure())});
        }
    }
    // The messages come with the usual cursor: each waits for the user.
    wait.Restore();
    for (const BuildFailure& failure : failures)
        ShowMessage(m_env.Boxes(), failure.message.Text(), Caption());
    if (m_reportSize)
        m_reportSize(DesignerStrings().Format(61382, {std::to_string(CConsoleBuilder::ConsoleSize(location))}));
}

bool CBuildCommands::CanTest() const
{
    return !m_env.Settings().m_strBuildFolder.empty();
}

void CBuildCommands::Test(QWidget* parent)
{
    // The program a build of the project writes: in its build folder,
    // whatever other folder the project names.
    const CBuildPaths paths(m_env.Settings(), m_strDesignerFolder);
    const BuildLocation location = paths.Location();
    const std::string program = location.programFolder + location.programName;
    if (!m_built.Knows(program)) {
        if (ShowMessage(m_env.Boxes(), DesignerStrings().Format(61413, {paths.Folder()}), Caption(),
                        MessageButtons::YesNo) == MessageAnswer::Yes)
            Build(parent);
        return;
    }
    // Started and left to run: the runtime finds its files in its folder.
    if (!CProcessLauncher::StartIn(location.programFolder, {program}))
        ShowMessage(m_env.Boxes(), DesignerStrings().Format(61289, {program}), Caption());
}

}  // namespace designer
