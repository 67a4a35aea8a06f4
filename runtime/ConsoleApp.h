#pragma once

#include "model/Console.h"
#include "model/ResourceCatalog.h"
#include "model/ArchiveResolver.h"
#include "model/ResourceResolver.h"
#include "model/SoundTable.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CMessageBox;
class CSoundOutput;

namespace runtime {

// The player's application: the console read from the archive and the data
// file of the current folder, the sounds it plays from the archive, and
// the frame to show first. It shows the start-up failures itself.
class CConsoleApp {
public:
    static constexpr const char* kCaption = "Ombrix";

    // boxes shows the player's messages, sounds plays the console's sounds;
    // both must outlive the loading and the playing.
    CConsoleApp(CMessageBox& boxes, CSoundOutput& sounds);
    ~CConsoleApp();
    CConsoleApp(const CConsoleApp&) = delete;
    CConsoleApp& operator=(const CConsoleApp&) = delete;

    // Loads everything the window needs, from "Ombrix.omr" and "Ombrix.dat"
    // in the current folder. commandLine may name the first frame's number;
    // driveRoot is the base of relative link targets. false (after showing
    // why) ends the program.
    bool Load(const std::string& commandLine, const std::string& driveRoot);

    // The first frame in file order with that number, or null.
    CConsoleFrame* FindFrame(int number) const;
    // The frame to show first: by number, else the file's first.
    CConsoleFrame* GetFirstFrame() const { return m_pFirstFrame; }
    // Plays the sound of that name, cutting off what plays. While sounds are
    // held it is kept instead and true returned.
    bool PlaySound(const std::string& name);
    // From HoldSounds to ReleaseSounds, sounds asked for are kept, in order,
    // and played then: the player opens the audio device only once its first
    // frame is on screen, so that the device does not delay it.
    void HoldSounds() { m_bHoldingSounds = true; }
    void ReleaseSounds();
    // The console has ended: the sound stops and the archive the sounds
    // are read from is closed; no sound plays after. The console itself
    // stays, for the destructor or for the end of the process, which
    // takes all of its objects at once where deleting them goes one by one.
    void EndPlaying();

    CMessageBox& Boxes() const { return m_boxes; }
    const ConsoleSettings& Settings() const { return m_pConsole->m_settings; }
    CResourceResolver& Resolver() { return m_resolver; }
    const std::string& DriveRoot() const { return m_strDriveRoot; }
    std::int16_t FirstFrameNumber() const { return m_nFirstFrame; }

    // The number a command line names: its leading decimal number, 0 when
    // there is none, truncated to 16 bits.
    static std::int16_t FrameNumberFrom(const std::string& commandLine);

private:
    bool LoadDataFile();
    void Show(const std::string& message) const;

    CMessageBox& m_boxes;
    CResourceCatalog m_catalog;
    CArchiveResolver m_resolver{m_catalog};
    std::unique_ptr<CSoundTable> m_pSounds;
    std::unique_ptr<CConsole> m_pConsole;
    CConsoleFrame* m_pFirstFrame = nullptr;
    std::int16_t m_nFirstFrame = 0;
    std::string m_strDriveRoot;
    bool m_bHoldingSounds = false;
    std::vector<std::string> m_heldSounds;
};

}  // namespace runtime
