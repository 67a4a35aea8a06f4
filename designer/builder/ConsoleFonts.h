#pragma once

#include <compare>
#include <string>
#include <vector>

class CConsoleFrame;
class CTextObject;
struct ConsoleSettings;

namespace designer {

// A face in the weight and slant a console's text asks for it.
struct FontRequest {
    std::string face;  // UTF-8: "Arial"
    int weight = 400;  // 100 to 900
    bool italic = false;

    auto operator<=>(const FontRequest&) const = default;
};

// One font file a console carries.
struct BundledFont {
    std::string face;     // the face the texts ask for
    std::string family;   // the family of the file fontconfig chose for it here
    std::string source;   // that file
    std::string target;   // its name in lib/fonts
    std::string package;  // the Debian package it came from, or empty
    std::string version;  // that package's version, or empty

    bool operator==(const BundledFont&) const = default;
};

// The fonts a console's texts are drawn in, as fontconfig resolves their
// faces on this machine, carried in lib/fonts so that a machine without a
// matching face still shows the texts as they were built. The player
// registers them only when the machine has no such face (CBundledFonts);
// lib/fonts/FONTS.txt says which face each file stands for.
class CConsoleFonts {
public:
    // The console's folder of fonts, and the list in it.
    static constexpr char kFolder[] = "lib/fonts";
    static constexpr char kListFile[] = "FONTS.txt";

    // What the texts of frames ask for: each text's font, or the default
    // font of settings for a text without one; nothing for a console
    // without texts. Sorted, each once.
    static std::vector<FontRequest> Used(const ConsoleSettings& settings, const std::vector<CConsoleFrame*>& frames);

    // What text asks for: its font, or the default font of settings.
    static FontRequest RequestOf(const ConsoleSettings& settings, const CTextObject& text);

    // What fontconfig matches here for each request, in order: the file's
    // family and the file, both empty where nothing matches. Throws
    // CBundleError when fontconfig cannot be set up.
    struct FaceMatch {
        std::string family;
        std::string file;
    };
    static std::vector<FaceMatch> Matches(const std::vector<FontRequest>& requests);

    // The files fontconfig matches here for requests, each once.
    // cacheFolder: where the packages of font files found once are kept
    // (finding them asks dpkg, which takes a while); empty for none.
    // Throws CBundleError when fontconfig cannot be set up.
    static CConsoleFonts For(const std::vector<FontRequest>& requests, const std::string& cacheFolder = {});

    const std::vector<BundledFont>& Fonts() const { return m_fonts; }

    // Writes lib/fonts (the files and FONTS.txt) into consoleFolder anew,
    // each package's licence into lib/licences and a line for each file in
    // lib/LIBRARIES.txt; with no fonts, removes lib/fonts and those lines.
    // Throws CBundleError.
    void WriteInto(const std::string& consoleFolder) const;

    // The text of FONTS.txt: "face<TAB>family<TAB>file" a line.
    std::string ListText() const;

private:
    std::vector<BundledFont> m_fonts;
};

}  // namespace designer
