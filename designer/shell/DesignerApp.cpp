/*
 * Keeps the state the designer's windows share and reports changes through callbacks that may be
 * unset. A new path, or a change count that rises above 0 or falls back, passes through Retitle,
 * which composes the caption for the title sink. Exit, About and the property editors are plugged
 * in from outside, while help and tutorial run as separate processes.
 */
#include "designer/shell/DesignerApp.h"

#include "platform/desktop/DriveRoot.h"
#include "platform/core/MessageBox.h"
#include "platform/desktop/ProcessLauncher.h"
#include "resources/StringTables.h"
#include "designer/art/DesignerArt.h"
#include "designer/properties/PropertyEditors.h"
#include "designer/shell/CommandIds.h"

#include <algorithm>

namespace designer {

// The cursors are built here, so the QApplication must already exist. Editors are held from the
// start because PropertyEditors() dereferences the pointer without a test.
CDesignerApp::CDesignerApp(CMessageBox& boxes, CFileDialogs& dialogs, CSoundOutput& sounds,
                           std::string fileOnCommandLine)
    : m_boxes(boxes),
      m_dialogs(dialogs),
      m_sounds(sounds),
      m_strCommandLineFile(std::move(fileOnCommandLine)),
      m_hLinkCursor(LinkToolCursor()),
      m_hTextCursor(TextToolCursor()),
      m_hImageCursor(ImageToolCursor()),
      m_pPropertyEditors(std::make_unique<CCancellingPropertyEditors>())
{
    // This replaces the settings whole, so the default title must be set after it.
    ResetSettings();
    m_settings.m_strDefaultTitle = DesignerStrings().Text(strings::designer::kDefaultTitle);
}

CDesignerApp::~CDesignerApp() = default;

void CDesignerApp::UpdateChangeCount(bool up, bool reset)
{
    if (!reset) {
        AddChanges(up ? 1 : -1);
        return;
    }
    m_nChangeCount = 0;
    Retitle();
    if (m_changeObserver)
        m_changeObserver();
}

void CDesignerApp::AddChanges(int delta)
{
    // The "*" depends on the count being above 0: going from 0 to 1 retitles, going from 1 to 2
    // does not.
    const bool changed = m_nChangeCount > 0;
    m_nChangeCount += delta;
    if (changed != (m_nChangeCount > 0))
        Retitle();
    if (m_changeObserver)
        m_changeObserver();
}

void CDesignerApp::Retitle()
{
    std::string name =
        m_strProjectPath.empty() ? DesignerStrings().Text(strings::designer::kUntitledProject) : m_strProjectPath;
    if (m_nChangeCount > 0)
        name += "*";
    SetWindowTitle(name);
}

void CDesignerApp::SetProjectPath(const std::string& path)
{
    m_strProjectPath = path;
    // The "*" stays while changes are unsaved: a save that then fails
    // must not look like one that worked.
    Retitle();
}

void CDesignerApp::SetWindowTitle(const std::string& name)
{
    if (m_titleSink)
        m_titleSink(DesignerStrings().Text(strings::designer::kDesignerName) + " - " + name);
}

void CDesignerApp::ResetSettings()
{
    const std::int16_t firstFrame = m_settings.m_nFirstFrame;
    m_settings = ConsoleSettings::NewProject();
    m_settings.m_nFirstFrame = firstFrame;
    // Until SetMainWindowReady the font is left blank, whatever NewProject put there;
    // CreateDefaultFont or SetDefaultFont can fill it later.
    if (!m_bMainWindowReady)
        m_settings.m_defaultFont = LOGFONT{};
}

void CDesignerApp::CreateDefaultFont()
{
    m_settings.m_defaultFont = ConsoleSettings::DefaultFont();
}

void CDesignerApp::SetDefaultFont(const LOGFONT& font)
{
    m_settings.m_defaultFont = font;
}

void CDesignerApp::SetToolCursor(int toolMode)
{
    switch (toolMode) {
    case kToolLink: m_hToolCursor = m_hLinkCursor; break;
    case kToolPointer: m_hToolCursor = QCursor(Qt::ArrowCursor); break;
    case kToolText: m_hToolCursor = m_hTextCursor; break;
    case kToolImage: m_hToolCursor = m_hImageCursor; break;
    default: break;  // an unknown mode keeps the cursor
    }
}

void CDesignerApp::LaunchHelp(int topic)
{
    Launch(61354, 61355, topic);
}

void CDesignerApp::LaunchTutorial(int topic)
{
    Launch(61353, 61356, topic);
}

void CDesignerApp::Launch(int programString, int messageString, int topic)
{
    // The table names the program below its own folder ("Help\ZERiza.exe");
    // here folders are separated by "/".
    std::string relative = DesignerStrings().Text(programString);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    // Nothing is put between the folder and the name, so ProgramFolder() must end in a separator.
    // For "Help/ZERiza.exe" the working folder is that folder plus "Help".
    const std::string folder = CDriveRoot::ProgramFolder();
    const std::string workingFolder = folder + relative.substr(0, relative.find('/'));
    std::string program = folder + relative;
    if (!CProcessLauncher::StartIn(workingFolder, {program, std::to_string(topic)}))
        ShowMessage(m_boxes, DesignerStrings().Format(messageString, {workingFolder}),
                    DesignerStrings().Text(strings::designer::kDesignerName));
}

void CDesignerApp::SetPropertyEditors(std::unique_ptr<CPropertyEditors> editors)
{
    // The editors held before are destroyed, so references taken from PropertyEditors() end here;
    // a null would leave it nothing to return.
    m_pPropertyEditors = std::move(editors);
}

std::optional<CommandState> CDesignerApp::QueryCommand(int id)
{
    switch (id) {
    // Enabled only once a handler is set; without one the command still counts as handled, so the
    // chain stops here.
    case cmd::kExit: return CommandState{bool(m_exit)};
    case cmd::kAbout: return CommandState{bool(m_about)};
    default: return std::nullopt;
    }
}

// The handler is tested again, since calling an empty std::function throws.
void CDesignerApp::RunCommand(int id)
{
    if (id == cmd::kExit && m_exit)
        m_exit();
    else if (id == cmd::kAbout && m_about)
        m_about();
}

}  // namespace designer
