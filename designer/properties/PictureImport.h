#pragma once

#include "imaging/PaletteConverter.h"
#include "resources/StringNumbers.h"

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace designer {

class CPropertyEnvironment;

// Brings a picture of any format into a project. An 8-bit bitmap that the
// reader takes (or a path naming no file) is used where it is; any other picture is converted to
// console colours and saved as a new 8-bit bitmap in the pictures folder
// beside the project (beside the picture while the project is untitled),
// and the project refers to that bitmap.
class CPictureImport {
public:
    struct Imported {
        std::string path;        // what the project refers to
        bool converted = false;  // a new bitmap was written there
    };
    struct Refused {
        std::string source;
        std::string reason;  // the reader's or the file system's account
    };
    using Outcome = std::variant<Imported, Refused>;

    static Outcome Import(const std::string& source, const std::string& projectPath,
                          CPaletteConverter::Dither dither = CPaletteConverter::Dither::Diffusion);
    // The folder converted pictures go to.
    static std::filesystem::path PicturesFolder(const std::string& source, const std::string& projectPath);

    // Import for a user's choice: says in the status bar where a converted
    // picture went, or in a message box why the picture was refused
    // (nothing then). Converted as the preferences say unless told.
    static std::optional<std::string> ImportChosen(const CPropertyEnvironment& env, const std::string& source,
                                                   std::optional<CPaletteConverter::Dither> dither = std::nullopt);

    static constexpr int kMessageConverted = strings::designer::kPictureConverted;  // converted picture saved as %1
    static constexpr int kMessageRefused = strings::designer::kPictureUnreadable;    // %1 cannot be read as a picture: %2
};

}  // namespace designer
