/*
 * Gathers the files a project names into folders beside it. Collect asks UsedFiles for the name
 * and kind of each picture and sound, has CopyInto copy those lying elsewhere, and records old
 * name to new name in one map. That map is then applied to the settings directly and to the frames
 * through undoable commands. Files are copied before any name changes, so a copy that fails leaves
 * its old name in use. UsesFilesOutside runs the same listing but only reports.
 */
#include "designer/shell/ResourceCollector.h"

#include "model/ConsoleFrame.h"
#include "model/ImageObject.h"
#include "model/LinkObject.h"
#include "platform/core/MessageBox.h"
#include "model/ProjectPaths.h"
#include "resources/StringTables.h"
#include "designer/editor/DesignerFrame.h"
#include "designer/editor/FrameWorkspace.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/FramesTree.h"
#include "designer/undo/RepointResourcesCmd.h"
#include "designer/undo/UndoStack.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace fs = std::filesystem;

namespace designer {

namespace {

// True when both paths lead to one file or to files of equal content. A size or stream that cannot
// be read counts as different, so CopyInto then goes on to another name.
bool SameBytes(const fs::path& a, const fs::path& b)
{
    std::error_code error;
    if (fs::equivalent(a, b, error))
        return true;
    if (fs::file_size(a, error) != fs::file_size(b, error) || error)
        return false;
    std::ifstream first(a, std::ios::binary), second(b, std::ios::binary);
    return first && second &&
           std::equal(std::istreambuf_iterator<char>(first), std::istreambuf_iterator<char>(),
                      std::istreambuf_iterator<char>(second), std::istreambuf_iterator<char>());
}

// Compares the paths as text only, so links are not resolved and a relative name does not match an
// absolute folder.
bool IsWithin(const fs::path& file, const fs::path& folder)
{
    const std::string f = file.lexically_normal().generic_string();
    std::string d = folder.lexically_normal().generic_string();
    // The closing slash keeps out a sibling with a longer name: "/p/sounds2/a.wav" does not begin
    // with "/p/sounds/".
    if (d.empty() || d.back() != '/')
        d += '/';
    return f.size() > d.size() && f.compare(0, d.size(), d) == 0;
}

}  // namespace

CResourceCollector::CResourceCollector(CDesignerApp& app, CFramesTree& tree, CFrameWorkspace& workspace)
    : m_app(app), m_tree(tree), m_workspace(workspace)
{
}

fs::path CResourceCollector::CopyInto(const fs::path& file, const fs::path& folder)
{
    fs::create_directories(folder);
    const std::string stem = file.stem().string(), extension = file.extension().string();
    // With logo.bmp taken by other content the loop tries logo-2.bmp, then logo-3.bmp, and ends at
    // a free name or at an identical file, so collecting the same file again adds no second copy.
    for (int n = 1;; ++n) {
        const fs::path target = folder / (n == 1 ? file.filename().string() : stem + "-" + std::to_string(n) + extension);
        std::error_code error;
        // symlink_status looks at the link itself, so a link to nothing also counts as a taken
        // name.
        if (fs::exists(fs::symlink_status(target, error))) {
            if (SameBytes(file, target))
                return target;
            continue;
        }
        // Never over a file: one made here since the look is an error.
        fs::copy_file(file, target, fs::copy_options::none);
        return target;
    }
}

std::map<std::string, CResourceCollector::Kind> CResourceCollector::UsedFiles() const
{
    std::map<std::string, Kind> used;
    const auto add = [&](bool named, const std::string& name, Kind kind) {
        // emplace keeps the first entry, so a file named in several places is listed once, with
        // the kind it was first met as.
        if (named && !name.empty())
            used.emplace(name, kind);
    };
    const ConsoleSettings& settings = m_app.Settings();
    add(true, settings.m_defaultBg.Name(), Kind::Picture);
    add(settings.m_bStartupSound, settings.m_strStartupSound, Kind::Sound);
    for (const CConsoleFrame* frame : m_tree.Frames()) {
        add(true, frame->Background().GetImageName(), Kind::Picture);
        add(frame->m_bHasSound, frame->m_strSound, Kind::Sound);
        for (const CScreenObject* object : frame->Objects()) {
            if (object->GetType() == kImageObject) {
                const auto& image = static_cast<const CImageObject&>(*object);
                add(true, image.GetImageName(), Kind::Picture);
                add(image.HasHilite(), image.GetHiliteName(), Kind::Picture);
            } else if (object->GetType() == kLinkObject) {
                const auto& link = static_cast<const CLinkObject&>(*object);
                add(link.m_bHasOverSound, link.m_strOverSound, Kind::Sound);
                add(link.m_bHasClickSound, link.m_strClickSound, Kind::Sound);
            }
        }
    }
    return used;
}

bool CResourceCollector::UsesFilesOutside(const fs::path& folder) const
{
    for (const auto& [name, kind] : UsedFiles()) {
        std::error_code error;
        // A missing file does not count as outside.
        if (fs::is_regular_file(name, error) && !IsWithin(name, folder))
            return true;
    }
    return false;
}

int CResourceCollector::Collect()
{
    if (m_app.ProjectPath().empty()) {
        ShowMessage(m_app.Boxes(), DesignerStrings().Text(strings::designer::kSaveBeforeCollecting),
                    DesignerStrings().Text(strings::designer::kDesignerName));
        return 0;
    }
    const fs::path project(CProjectPaths::ForProject(m_app.ProjectPath()).Folder());
    std::map<std::string, std::string> moved;
    std::string failures;
    for (const auto& [name, kind] : UsedFiles()) {
        const fs::path folder = project / (kind == Kind::Picture ? "pictures" : "sounds");
        std::error_code error;
        // A file that is missing stays as it is named: the check and the
        // build tell of it.
        if (IsWithin(name, folder) || !fs::is_regular_file(name, error))
            continue;
        // Each file has its own try: one failure is added to the message and the loop goes on.
        try {
            const fs::path copy = CopyInto(name, folder);
            moved.emplace(name, copy.lexically_normal().string());
        } catch (const fs::filesystem_error& e) {
            if (!failures.empty())
                failures += '\n';
            failures += DesignerStrings().Format(strings::designer::kCannotCopyFileInto,
                                                 {name, folder.string(), e.code().message()});
        }
    }
    if (!moved.empty()) {
        // The settings are no frame's: their change is counted, not undone.
        ConsoleSettings& settings = m_app.Settings();
        bool settingsChanged = false;
        if (const auto it = moved.find(settings.m_defaultBg.Name()); it != moved.end()) {
            settings.SetDefaultBackground(m_app.Resolver(), it->second);
            settingsChanged = true;
        }
        // A sound that is switched off keeps its name, even if a frame uses the same file and it
        // was copied.
        if (const auto it = moved.find(settings.m_strStartupSound); settings.m_bStartupSound && it != moved.end()) {
            settings.m_strStartupSound = it->second;
            settingsChanged = true;
        }
        if (settingsChanged)
            m_app.UpdateChangeCount(true);
        for (CConsoleFrame* frame : m_tree.Frames()) {
            auto command = std::make_unique<CRepointResourcesCmd>(*frame, moved);
            // Execute comes first because the history records edits already done; a frame where it
            // returns false gets no undo step.
            if (command->Execute())
                CDesignerFrame::Of(*frame).History().Push(std::move(command));
        }
        m_workspace.RepaintAllFrames();
    }
    if (!failures.empty())
        ShowMessage(m_app.Boxes(), failures, DesignerStrings().Text(strings::designer::kDesignerName));
    // The count is of names given a copy, including those for which an identical file was already
    // in the folder.
    m_app.ShowStatus(DesignerStrings().Format(strings::designer::kFilesCollected, {std::to_string(moved.size())}));
    return int(moved.size());
}

}  // namespace designer
