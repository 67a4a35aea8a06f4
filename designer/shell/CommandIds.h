/*
 * Gives the designer's commands and tool modes the numbers by which the rest of the program names
 * them. The accelerator table maps keys to these numbers, and the dispatcher passes them to its
 * targets and keeps one action for each. They must therefore stay distinct, and 0 must stay unused
 * because the accelerator lookup returns it for no command.
 */
#pragma once

// The designer's command numbers: menus, toolbars, accelerators and the
// routing all speak of a command by its number.
namespace designer::cmd {

// The numbers follow no order within or between the groups, so a new one has to be checked against
// the whole list.
inline constexpr int kNew = 57600;
inline constexpr int kOpen = 57601;
inline constexpr int kSave = 57603;
inline constexpr int kSaveAs = 32815;
inline constexpr int kBuildConsole = 32842;
inline constexpr int kTestConsole = 32861;
inline constexpr int kCollectResources = 32900;
// Takes up 57616 to 57619, though only the first has a name; no other command may use the three
// after it.
inline constexpr int kRecentFile1 = 57616;  // to kRecentFile1 + 3
inline constexpr int kExit = 57665;

inline constexpr int kUndo = 57643;
inline constexpr int kRedo = 57644;
inline constexpr int kCut = 57635;
inline constexpr int kCopy = 57634;
inline constexpr int kPaste = 57637;
inline constexpr int kNewFrame = 32813;
inline constexpr int kRemoveFrame = 32838;
inline constexpr int kProperties = 32818;
inline constexpr int kProjectSettings = 32812;

inline constexpr int kShowHighlighted = 32882;
inline constexpr int kShadeLinks = 32775;
inline constexpr int kViewToolbar = 59392;
inline constexpr int kViewStatusBar = 59393;
inline constexpr int kViewLayoutBar = 32808;
inline constexpr int kViewToolsBar = 32809;
inline constexpr int kViewTextAttrBar = 32878;
inline constexpr int kViewFramesWindow = 32810;
inline constexpr int kViewObjectsWindow = 32930;
inline constexpr int kViewPropertiesWindow = 32931;
inline constexpr int kAlignRightEdges = 32932;
inline constexpr int kAlignBottomEdges = 32933;
inline constexpr int kDuplicate = 32934;
inline constexpr int kZoomIn = 32910;
inline constexpr int kZoomOut = 32911;
inline constexpr int kActualSize = 32912;
inline constexpr int kZoom200 = 32913;
inline constexpr int kFitFrame = 32914;
inline constexpr int kTabbedFrames = 32915;
inline constexpr int kShowGrid = 32916;
inline constexpr int kSnapToGrid = 32917;

inline constexpr int kTextColor = 32857;
inline constexpr int kHiliteTextColor = 32870;
inline constexpr int kSelectAll = 32883;

inline constexpr int kAlignLeft = 32776;
inline constexpr int kAlignRight = 32777;
inline constexpr int kAlignTop = 32778;
inline constexpr int kAlignBottom = 32779;
// The two align commands and the two center commands below are separate despite their near names:
// F9 runs kAlignVertCenter, Shift+F9 kAlignHorzCenter, Ctrl+F9 kCenterVertical and Ctrl+Shift+F9
// kCenterHorizontal.
inline constexpr int kAlignHorzCenter = 32780;
inline constexpr int kAlignVertCenter = 32781;
inline constexpr int kCenterVertical = 32782;
inline constexpr int kCenterHorizontal = 32783;
inline constexpr int kSpaceAcross = 32865;
inline constexpr int kSpaceDown = 32866;
inline constexpr int kBringToFront = 32773;
inline constexpr int kSendToBack = 32774;

inline constexpr int kPointer = 32800;
inline constexpr int kImage = 32806;
inline constexpr int kText = 32802;
inline constexpr int kLink = 32805;
inline constexpr int kRecoverResources = 32854;
inline constexpr int kPreferences = 32890;
inline constexpr int kSmallToolbarIcons = 32950;
inline constexpr int kCheckConsole = 32891;

inline constexpr int kBold = 32821;
inline constexpr int kItalic = 32824;
inline constexpr int kUnderline = 32823;

inline constexpr int kOpenSample = 61480;
inline constexpr int kNewCdMenu = 61481;
inline constexpr int kNewUsbMenu = 61482;
inline constexpr int kNewEmpty = 61483;

inline constexpr int kTutorial = 32881;
inline constexpr int kHelpContents = 32880;
inline constexpr int kAbout = 57664;

// Two command numbers that no window handles. Alt+Left carries the second,
// so that the key does nothing anywhere; Alt+Right and Alt+Down are the
// Space Evenly commands their menu items show.
inline constexpr int kUnhandledAltRight = 32784;
// Being nonzero, it makes the accelerator filter use up Alt+Left; without its table row the key
// would go on to the focused control.
inline constexpr int kUnhandledAltLeft = 32785;

}  // namespace designer::cmd

// The tool modes of the main window.
namespace designer {
// These are not command numbers: kToolPointer is 2, while the command kPointer is 32800. The value
// 1 is unused, so the modes cannot be counted through from 0 to 4, and a mode set to zero means
// kToolLink, not the pointer.
enum ToolMode : int { kToolLink = 0, kToolPointer = 2, kToolText = 3, kToolImage = 4 };
}
