/*
 * Edits what a link does when clicked, together with that command's arguments. The constructor
 * copies the link's fields into members and OnInitDialog fills the controls from them;
 * ReadControls and ShowValues then carry the texts and the check box between the two, while the
 * command and frame lists set their members from their own handlers. Choosing a command or
 * clicking the track box runs ApplyLayout, which enables what the command uses. OnKillActive reads
 * the controls and holds the user on the page while a needed argument is missing.
 */
#include "designer/properties/LinkPropOne.h"

#include "model/ConsoleFrame.h"
#include "platform/desktop/DriveRoot.h"
#include "platform/core/FileDialogs.h"
#include "platform/core/FileException.h"
#include "platform/core/MessageBox.h"
#include "model/ObjectCodes.h"
#include "platform/gui/QtStoredText.h"
#include "resources/StringTables.h"
#include "designer/properties/FieldExchange.h"
#include "designer/properties/PropertyEnvironment.h"
#include "designer/properties/SheetBitmapButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>
#include <system_error>

namespace designer {

namespace {

// The list holds commands 0 to 5, and each item's data is the command number itself.
constexpr int kCommandCount = 6;
// A name is fetched as this number plus the command, so the strings must stay consecutive and in
// command order: command 2 reads kFirstCommandName + 2.
constexpr int kFirstCommandName = strings::designer::kQuitCommand;
constexpr int kHelpTopic = 31;
constexpr int kPathHelpTopic = 39;

// Looks at what follows the last dot, in either case: "REPORT.DOC" gives ".DOC" and matches, while
// "notes.docx" gives five characters and does not.
bool IsWordDocument(const std::string& target)
{
    const std::size_t dot = target.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = target.substr(dot);
    // The length is tested first because std::equal counts by the extension alone and would read
    // past ".doc" on a longer one. The cast is there because tolower is undefined for negative
    // char values.
    return extension.size() == 4 && std::equal(extension.begin(), extension.end(), ".doc", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

}  // namespace

CLinkPropOne::CLinkPropOne(CPropertyEnvironment& env, std::vector<CConsoleFrame*> frames, const ObjectProps& link)
    : CPropertySheetPage(env.Boxes(), DesignerStrings().Text(strings::designer::kCommandPage), QSize(257, 131)),
      m_nCommand(link.command),
      m_strTarget(link.target),
      m_strCommandLine(link.commandLine),
      m_bTrackSecondWindow(link.trackSecondWindow),
      m_strSecondTitle(link.secondTitle),
      m_nFrame(link.frame),
      m_strURL(link.url),
      m_env(env),
      m_frames(std::move(frames))
{
}

void CLinkPropOne::OnInitDialog()
{
    AddLabel("Command:", 6, 5);
    m_pCommands = AddDropList(kCommandList, 45, 3, 107);
    m_pTargetLabel = AddLabel(DesignerStrings().Text(strings::designer::kTargetLabel), 4, 24, 55, 8);
    m_pTargetLabel->setObjectName(QString::number(kTargetLabel));
    m_pTarget = AddEdit(kTarget, 64, 23, 167);
    m_pBrowse = AddButton(kBrowse, "...", 233, 23, 16);
    AddLabel("Command Line:", 4, 38);
    m_pCommandLine = AddEdit(kCommandLine, 64, 36, 167);
    // A picture button as large as its picture, at the template's corner.
    m_pPathHelp = new CSheetBitmapButton(CSheetBitmapButton::QuestionMark(), this);
    m_pPathHelp->setObjectName(QString::number(kPathHelp));
    m_pPathHelp->setAccessibleName(QStringLiteral("?"));
    m_pPathHelp->move(Place(233, 39, 0, 0).topLeft());
    m_pPathHelp->setToolTip(QString::fromStdString(DesignerStrings().Text(kPathHelp)));
    m_pPathHelp->show();
    m_pTrack = AddCheckBox(kTrack, "Track Second Window", 7, 52, 89);
    m_pTrack->setToolTip(QString::fromStdString(DesignerStrings().Text(kTrack)));
    AddLabel("Second Window Title:", 4, 66);
    m_pSecondTitle = AddEdit(kSecondTitle, 78, 64, 168);
    AddGroupBox("HyperLink", 4, 80, 246, 44);
    AddLabel("Frame:", 9, 91);
    m_pFrames = AddDropList(kFrameList, 35, 90, 209);
    AddLabel("Web URL:", 9, 108);
    m_pUrl = AddEdit(kUrl, 49, 107, 195);

    // This must come before ApplyLayout, which starts by reading the controls: still empty, they
    // would overwrite the link's values.
    ShowValues();
    for (int command = 0; command < kCommandCount; ++command)
        m_pCommands->addItem(QString::fromStdString(DesignerStrings().Text(kFirstCommandName + command)), command);
    // For a command outside the list findData gives -1: nothing is selected, and m_nCommand keeps
    // its value until the user picks.
    m_pCommands->setCurrentIndex(m_pCommands->findData(m_nCommand));
    FillFrameList();
    ApplyLayout();

    // Qt sends activated for the user's choice, not for setCurrentIndex, so the setup above does
    // not run this handler.
    connect(m_pCommands, &QComboBox::activated, this, [this](int index) {
        m_nCommand = m_pCommands->itemData(index).toInt();
        ApplyLayout();
    });
    connect(m_pTrack, &QCheckBox::clicked, this, &CLinkPropOne::ApplyLayout);
    connect(m_pFrames, &QComboBox::activated, this,
            [this](int index) { m_nFrame = m_pFrames->itemData(index).toInt(); });
    connect(m_pBrowse, &QPushButton::clicked, this, &CLinkPropOne::OnBrowse);
    connect(m_pPathHelp, &QAbstractButton::clicked, this, [this] { m_env.LaunchTutorial(kPathHelpTopic); });
}

// Shows each frame as "name:title" with its number as the item's data, so the link refers to a
// frame by number and not by its place in the list.
void CLinkPropOne::FillFrameList()
{
    for (CConsoleFrame* frame : m_frames)
        m_pFrames->addItem(FromStored(frame->m_strName + ":" + frame->m_strTitle), frame->m_nNumber);
    // Without frames m_nFrame stays as it was and the list has no current item, which OnKillActive
    // tests for.
    if (m_pFrames->count() == 0)
        return;
    const int found = m_pFrames->findData(m_nFrame);
    // A number that no frame has, such as the -1 of a new link, falls back to the first frame. The
    // next line stores that frame's number, so that the member agrees with what is shown.
    m_pFrames->setCurrentIndex(found >= 0 ? found : 0);
    m_nFrame = m_pFrames->currentData().toInt();
}

// The command and the frame are not exchanged here, because the handlers of their lists set those
// members directly.
void CLinkPropOne::Exchange(CFieldExchange& dx)
{
    dx.Text(m_pTarget, m_strTarget, kTextLimit);
    dx.Text(m_pCommandLine, m_strCommandLine, kTextLimit);
    dx.Check(m_pTrack, m_bTrackSecondWindow);
    dx.Text(m_pSecondTitle, m_strSecondTitle, kTextLimit);
    dx.Text(m_pUrl, m_strURL, kTextLimit);
}


void CLinkPropOne::ApplyLayout()
{
    // Takes in what has been typed before ShowValues below writes the members back to the fields.
    // The result is ignored, so the layout follows the command even when a field does not pass.
    ReadControls();
    int label = 61326;
    switch (m_nCommand) {
    case kOpenDocument: label = 61319; break;
    case kLaunchApplication: label = 61318; break;
    case kExploreFolder: label = 61320; break;
    default: break;
    }
    m_pTargetLabel->setText(QString::fromStdString(DesignerStrings().Text(label)));
    const bool usesTarget =
        m_nCommand == kOpenDocument || m_nCommand == kLaunchApplication || m_nCommand == kExploreFolder;
    const bool launches = m_nCommand == kLaunchApplication;
    m_pTarget->setEnabled(usesTarget);
    m_pBrowse->setEnabled(usesTarget);
    m_pPathHelp->setEnabled(usesTarget);
    m_pCommandLine->setEnabled(launches);
    m_pTrack->setEnabled(launches);
    // A disabled box keeps its tick, so the tick alone is not enough: with tracking on, a change
    // from Launch Application to another command must disable the title too.
    m_pSecondTitle->setEnabled(launches && m_pTrack->isChecked());
    m_pFrames->setEnabled(m_nCommand == kJumpToFrame);
    m_pUrl->setEnabled(m_nCommand == kWebHyperlink);
    if (usesTarget)
        ShowValues();
}

bool CLinkPropOne::OnKillActive()
{
    // The checks below look at the members, which are current only after a successful read.
    if (!ReadControls())
        return false;
    switch (m_nCommand) {
    case kJumpToFrame:
        // FillFrameList selects an item whenever there is one, so this happens when the project
        // has no frames.
        if (m_pFrames->currentIndex() < 0)
            return CFieldExchange::Refuse(m_env.Boxes(), 61254, m_pFrames);
        break;
    case kWebHyperlink:
        if (m_strURL.empty())
            return CFieldExchange::Refuse(m_env.Boxes(), 61223, m_pUrl);
        break;
    case kOpenDocument:
        // An empty target has no extension, so it skips this question and meets the check for
        // emptiness below.
        if (IsWordDocument(m_strTarget) &&
            ShowMessage(m_env.Boxes(), DesignerStrings().Text(strings::designer::kWordDocumentWarning),
                        MessageCaption(), MessageButtons::YesNo) != MessageAnswer::Yes) {
            CFieldExchange::FocusField(m_pTarget);
            return false;
        }
        // The track flag and the second title belong to Launch Application
        // only: their controls are disabled here.
        if (m_strTarget.empty())
            return CFieldExchange::Refuse(m_env.Boxes(), 61224, m_pTarget);
        break;
    case kLaunchApplication:
        if (m_strTarget.empty())
            return CFieldExchange::Refuse(m_env.Boxes(), 61224, m_pTarget);
        // The title is required just when tracking is on; otherwise it may stay empty.
        if (m_bTrackSecondWindow && m_strSecondTitle.empty())
            return CFieldExchange::Refuse(m_env.Boxes(), 61226, m_pSecondTitle);
        break;
    // Explore Folder also ends here, so its target may be empty, which is how DriveRelative stores
    // a mount point itself.
    default:
        break;
    }
    return true;
}

void CLinkPropOne::OnHelp()
{
    m_env.LaunchTutorial(kHelpTopic);
}

void CLinkPropOne::OnBrowse()
{
    // The dialogs below are given m_strTarget, and ShowValues at the end rewrites all the
    // exchanged fields, so typed text must be in the members first.
    if (!ReadControls())
        return;
    const std::string& title = DesignerStrings().Text(strings::designer::kSelectPathTitle);
    std::optional<std::string> chosen;
    switch (m_nCommand) {
    case kOpenDocument: chosen = m_env.Dialogs().OpenFile({title, {}, {}, m_strTarget}); break;
    case kLaunchApplication:
        // Programs are files with an execute bit, not ".exe" files: no
        // extension is added to what the user picks.
        chosen = m_env.Dialogs().OpenFile({title, DesignerStrings().Text(kExecutablesFilter), {}, m_strTarget, true});
        break;
    case kExploreFolder: chosen = m_env.Dialogs().ChooseFolder("Select a Folder to Explore", m_strTarget); break;
    default: return;
    }
    if (!chosen)
        return;
    const std::string target = DriveRelative(*chosen);
    // The length is checked on the shortened path, the one that is stored, and before the
    // assignment, so a refused choice leaves the old target in place.
    if (!CFieldExchange::CheckPathLength(m_env.Boxes(), target)) {
        CFieldExchange::FocusField(m_pTarget);
        return;
    }
    m_strTarget = target;
    ShowValues();
}

std::string CLinkPropOne::DriveRelative(const std::string& path)
{
    namespace fs = std::filesystem;
    std::error_code error;
    // Resolves links and ".." so that the path can be compared with a mount point; parts that do
    // not exist are allowed. If that fails, the path is used as given.
    fs::path real = fs::weakly_canonical(path, error);
    if (error)
        real = path;
    const std::string full = real.string();
    std::string root = "/";
    try {
        root = CDriveRoot::ForProgram(full);
    } catch (const CFileException&) {
        // No mount table to read: the path is taken as on the root's.
    }
    // The root ends in "/", so the rest starts without one: "/mnt/data/docs/a.txt" under
    // "/mnt/data/" gives "docs/a.txt", and under "/" it gives "mnt/data/docs/a.txt".
    if (full.compare(0, root.size(), root) == 0)
        return full.substr(root.size());
    // The mount point itself, which has no trailing "/".
    if (full + "/" == root)
        return {};
    return full;
}

}  // namespace designer
