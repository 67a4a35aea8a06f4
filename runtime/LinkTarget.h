#pragma once

#include <string>

class CLinkObject;

namespace runtime {

// Where a link's target points once the console runs: a path written
// relative to the console's medium is taken from the root of the file
// system the player runs from, a Launch Application target is quoted, and
// backslashes become slashes.
class CLinkTarget {
public:
    static std::string Adjust(const std::string& target, bool launchApplication, const std::string& driveRoot);
    // The program an adjusted Launch Application target names: the target
    // without the quotes Adjust put round it, whatever it holds in between
    // (a quote of its own is part of the file name, not the end of it).
    static std::string Program(const std::string& adjusted);
    // Adjusts the link's target in place, once, after it has been read.
    static void AdjustLink(CLinkObject& link, const std::string& driveRoot);
};

}  // namespace runtime
