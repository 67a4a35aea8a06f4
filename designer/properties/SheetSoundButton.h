#pragma once

#include "resources/StringNumbers.h"
#include "designer/properties/SheetBitmapButton.h"

#include <functional>
#include <optional>
#include <string>

class CMessageBox;
class CSoundOutput;

namespace designer {

// The speaker button of the sound pages: a press plays the wave file the
// page names, without waiting for it, so the sheet stays usable; a second
// press while it plays, or the sheet closing, stops it. A file that cannot
// be played is reported (61245) with its name; a good file on a machine
// with no sound device to play it on, as that (61435).
class CSheetSoundButton : public CSheetBitmapButton {
public:
    // fileName: the page's current file name, read from its controls;
    // nothing when they could not be read (the page has said why). sounds
    // plays it, and is shared by the whole program; boxes tells what failed.
    using FileName = std::function<std::optional<std::string>()>;
    CSheetSoundButton(CMessageBox& boxes, CSoundOutput& sounds, FileName fileName, QWidget* parent);
    ~CSheetSoundButton() override;

    // The sound this button started is still playing.
    bool IsPlaying() const;
    void Stop();

    static constexpr int kMessageCannotPlay = strings::designer::kSoundFileInvalid;
    static constexpr int kMessageNoDevice = strings::designer::kNoSoundDevice;

private:
    void OnClicked();

    CMessageBox& m_boxes;
    CSoundOutput& m_sounds;
    FileName m_fileName;
    bool m_bStarted = false;
};

}  // namespace designer
