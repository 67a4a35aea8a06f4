#pragma once

#include <string>

namespace runtime {

// The fonts a built console carries in lib/fonts beside the program, for
// the faces its texts use (lib/fonts/FONTS.txt: "face<TAB>family<TAB>file"
// a line). A machine that has a face draws it in its own font; the
// carried files are made Qt's only for faces the machine lacks.
class CBundledFonts {
public:
    // For each face the list in programFolder (ending with "/") names:
    // nothing when the machine has it; when the machine has the family the
    // build chose for it, that family stands in for it; else the carried
    // files are registered and their family stands in for it. Without a
    // list (a console with no texts, or the player run from the build
    // tree) this costs one failed open.
    static void Register(const std::string& programFolder);
};

}  // namespace runtime
