#pragma once

#include "model/ObjectProps.h"
#include "resources/StringNumbers.h"
#include "designer/properties/PropertySheetPage.h"

#include <cstdint>
#include <string>
#include <vector>

class CConsoleFrame;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace designer {

class CPropertyEnvironment;
class CFieldExchange;
class CSheetBitmapButton;

// The link sheet's "Command" page: what the link does when clicked and
// the command's arguments. The controls the chosen command does not use
// are disabled; leaving the page checks that the command has what it
// needs. Targets chosen with "..." are kept relative to the mount point
// of the file system they are on, where the player looks for them.
class CLinkPropOne : public CPropertySheetPage {
public:
    // frames: the project's frames in order, offered to Jump to Frame.
    CLinkPropOne(CPropertyEnvironment& env, std::vector<CConsoleFrame*> frames, const ObjectProps& link);

    bool OnKillActive() override;
    void OnHelp() override;

    // The browsed path as it is stored: without the mount point of the
    // file system that holds it ("" for that mount point itself).
    static std::string DriveRelative(const std::string& path);

    // The controls by their numbers.
    static constexpr int kCommandList = 1029;
    static constexpr int kTargetLabel = 1136;
    static constexpr int kTarget = 1033;
    static constexpr int kBrowse = 10001;
    static constexpr int kCommandLine = 1034;
    static constexpr int kPathHelp = 10002;
    static constexpr int kTrack = 1009;
    static constexpr int kSecondTitle = 1036;
    static constexpr int kFrameList = 1040;
    static constexpr int kUrl = 1037;

    static constexpr int kTextLimit = 255;
    static constexpr int kExecutablesFilter = strings::designer::kApplicationsFilter;

    std::int32_t m_nCommand;
    std::string m_strTarget;
    std::string m_strCommandLine;
    bool m_bTrackSecondWindow;
    std::string m_strSecondTitle;
    std::int32_t m_nFrame;
    std::string m_strURL;

protected:
    void OnInitDialog() override;

private:
    void Exchange(CFieldExchange& dx) override;
    void FillFrameList();
    void ApplyLayout();
    void OnBrowse();

    CPropertyEnvironment& m_env;
    std::vector<CConsoleFrame*> m_frames;
    QComboBox* m_pCommands = nullptr;
    QLabel* m_pTargetLabel = nullptr;
    QLineEdit* m_pTarget = nullptr;
    QPushButton* m_pBrowse = nullptr;
    QLineEdit* m_pCommandLine = nullptr;
    CSheetBitmapButton* m_pPathHelp = nullptr;
    QCheckBox* m_pTrack = nullptr;
    QLineEdit* m_pSecondTitle = nullptr;
    QComboBox* m_pFrames = nullptr;
    QLineEdit* m_pUrl = nullptr;
};

}  // namespace designer
