#include "runtime/ConsoleApp.h"

#include <new>

#include "imaging/ConsolePalette.h"
#include "model/DocumentFormat.h"
#include "model/LinkObject.h"
#include "runtime/FailureMessage.h"
#include "runtime/LinkTarget.h"
#include "platform/core/MessageBox.h"
#include "model/ResourceArchive.h"
#include "resources/StringTables.h"

#include <cstdlib>
#include <optional>
#include <utility>

namespace runtime {

namespace {
// Fixed texts of the player, shown as they stand.
const char* const kDefaultBackgroundMissing = "Failed to load def bg image.";
}  // namespace

CConsoleApp::CConsoleApp(CMessageBox& boxes, CSoundOutput& sounds)
    : m_boxes(boxes), m_pSounds(std::make_unique<CSoundTable>(sounds))
{
}

CConsoleApp::~CConsoleApp()
{
    // Frames give back their references before the catalog goes; the sound
    // table stops the sound.
    m_pConsole.reset();
    m_pSounds.reset();
}

std::int16_t CConsoleApp::FrameNumberFrom(const std::string& commandLine)
{
    return std::int16_t(std::strtol(commandLine.c_str(), nullptr, 10));
}

bool CConsoleApp::Load(const std::string& commandLine, const std::string& driveRoot)
{
    m_strDriveRoot = driveRoot;
    (void)CConsolePalette::Console();
    if (const std::optional<Failure> failure = CResourceArchive::LoadArchive(
            RuntimeStrings().Text(strings::runtime::kArchiveFileName), m_catalog, *m_pSounds)) {
        Show(MessageFor(*failure));  // the failure names the archive, which has its own texts
        return false;
    }
    if (!LoadDataFile())
        return false;
    m_nFirstFrame = m_pConsole->m_settings.m_nFirstFrame;
    if (!commandLine.empty())
        m_nFirstFrame = FrameNumberFrom(commandLine);
    m_pFirstFrame = FindFrame(m_nFirstFrame);
    if (!m_pFirstFrame && !m_pConsole->m_frames.empty())
        m_pFirstFrame = m_pConsole->m_frames.front().get();
    if (!m_pFirstFrame) {
        Show(RuntimeStrings().Text(strings::runtime::kNoFrames));
        return false;
    }
    return true;
}

bool CConsoleApp::LoadDataFile()
{
    const std::string& dataFile = RuntimeStrings().Text(strings::runtime::kDataFileName);
    try {
        m_pConsole = CDocumentFormat::Read(dataFile, m_resolver);
    } catch (const CFailureError& e) {
        // Not there, not a data file, or a damaged one: nothing of it can be shown.
        Show(MessageFor(e.GetFailure()));
        return false;
    } catch (const std::bad_alloc&) {
        // Never a crash: a file this machine cannot hold is as good as damaged.
        Show(MessageFor(failure::Damaged{dataFile, "larger than memory allows", 0}));
        return false;
    }
    if (m_pConsole->m_bDefaultBackgroundMissing)
        Show(kDefaultBackgroundMissing);
    for (std::size_t i = 0; i < m_pConsole->m_framesMissingBackground.size(); ++i)
        Show(RuntimeStrings().Text(strings::runtime::kInitializeFailed));
    for (const auto& frame : m_pConsole->m_frames)
        for (CScreenObject* o : frame->Objects())
            if (o->GetType() == kLinkObject)
                CLinkTarget::AdjustLink(*static_cast<CLinkObject*>(o), m_strDriveRoot);
    return true;
}

CConsoleFrame* CConsoleApp::FindFrame(int number) const
{
    if (!m_pConsole)
        return nullptr;
    for (const auto& frame : m_pConsole->m_frames)
        if (frame->m_nNumber == number)
            return frame.get();
    return nullptr;
}

bool CConsoleApp::PlaySound(const std::string& name)
{
    if (m_bHoldingSounds) {
        m_heldSounds.push_back(name);
        return true;
    }
    return m_pSounds && m_pSounds->Play(name);
}

void CConsoleApp::ReleaseSounds()
{
    m_bHoldingSounds = false;
    // Each cuts off the one before, as they would have: the last that can
    // be played is heard.
    for (const std::string& name : std::exchange(m_heldSounds, {}))
        PlaySound(name);
}

void CConsoleApp::EndPlaying()
{
    m_bHoldingSounds = false;
    m_heldSounds.clear();
    m_pSounds.reset();
}

void CConsoleApp::Show(const std::string& message) const
{
    ShowMessage(m_boxes, message, kCaption);
}

}  // namespace runtime
