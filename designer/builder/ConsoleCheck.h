#pragma once

#include "designer/builder/BuildMessage.h"

#include <cstdint>
#include <string>
#include <vector>

class CConsoleFrame;
struct ConsoleSettings;

namespace designer {

// What a problem found before a build is.
enum class CheckKind {
    MissingFile,        // a bitmap or sound that is not there (error)
    UnreadableFile,     // one the player cannot read or does not read (error)
    NoSuchFrame,        // a jump, or the first frame, to a number no frame has (error)
    TargetNotOnMedium,  // a launched, opened or explored target that will not be there (error)
    OutsideFrame,       // an object wholly outside its frame (warning)
    Unreached,          // a frame no link reaches from the first frame (warning)
    FaceSubstituted,    // a text's face this machine lacks: another is carried (warning)
    FaceNowhere,        // a text's face nothing here matches: none is carried (warning)
    LinkOverNothing,    // a link over no text or image (warning)
    LargeFile,          // a bitmap or sound over kLargeFileBytes (warning)
};

// One problem, where it is: a frame (by its place in the list) and an
// object in it (by its place, 0 for the topmost), or neither for the
// console's own settings.
struct CheckProblem {
    bool error = false;
    CheckKind kind = CheckKind::MissingFile;
    int frameIndex = -1;  // -1: the console's settings
    std::string frameName;
    std::int32_t frameNumber = 0;
    int objectIndex = -1;  // -1: the frame itself
    std::string objectKind;  // "text", "image", "link", "first frame", "startup sound"; empty for a frame
    std::string objectName;  // the object's own name: a file, a text, a target; may be empty
    BuildMessage message;

    bool operator==(const CheckProblem&) const = default;
};

// The checks run before a console is built, on the project as it is: the
// files its objects name, its links' jumps and targets, the faces of its
// texts, and what the player would never show. No window, so that omtool
// and the designer check alike.
class CConsoleCheck {
public:
    static constexpr std::uint64_t kLargeFileBytes = 10ull << 20;

    // mediumRoot: the folder the console's medium will hold, taken as its
    // root for the links' targets, as the player roots them. Errors first,
    // then warnings, each in the frames' order.
    static std::vector<CheckProblem> Run(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames,
                                         const std::string& mediumRoot);

    static bool HasErrors(const std::vector<CheckProblem>& problems);

    // Where the problem is, as a line names it: frame "Main" (1), image 2
    // "pic.bmp"; or "first frame" for the console's settings.
    static std::string Where(const CheckProblem& problem);
    // "error: WHERE: TEXT" or "warning: WHERE: TEXT".
    static std::string Line(const CheckProblem& problem);

    // Where a stored link target lies once the console runs from a medium
    // whose root is mediumRoot.
    static std::string OnMedium(const std::string& target, const std::string& mediumRoot);
};

}  // namespace designer
