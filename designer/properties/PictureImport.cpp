/*
 * Turns a chosen picture into a path the project can refer to, converting it when needed. Import
 * does the work without any user interface and returns either the path or the reason for a
 * refusal; ImportChosen wraps it and tells the user the result.
 */
#include "designer/properties/PictureImport.h"

#include "imaging/BitmapWriter.h"
#include "imaging/Dib.h"
#include "platform/core/FileException.h"
#include "platform/core/MessageBox.h"
#include "platform/gui/PictureLoader.h"
#include "resources/StringTables.h"
#include "designer/properties/PropertyEnvironment.h"
#include "designer/shell/DesignerSettings.h"

#include <QFile>

#include <system_error>

namespace designer {

namespace {

// An 8-bit bitmap that the programs read as it is needs no conversion.
bool IsConsoleBitmap(const std::string& source)
{
    CDib dib;
    try {
        return dib.LoadFromFile(source);
    } catch (const CFileException&) {
        // An exception and a plain false mean the same to Import: the file cannot be used as it
        // is, and conversion is tried.
        return false;
    }
}

}  // namespace

// For project "/work/show/a.prj" the folder is "/work/show/pictures"; with no project path,
// "/photos/cat.png" gives "/photos".
std::filesystem::path CPictureImport::PicturesFolder(const std::string& source, const std::string& projectPath)
{
    if (projectPath.empty())
        return std::filesystem::path(source).parent_path();
    return std::filesystem::path(projectPath).parent_path() / "pictures";
}

CPictureImport::Outcome CPictureImport::Import(const std::string& source, const std::string& projectPath,
                                               CPaletteConverter::Dither dither)
{
    // A path that names no file stays as chosen: the checks of the dialog's
    // OK say what is wrong with it, as for a typed one.
    std::error_code error;
    if (IsConsoleBitmap(source) || !std::filesystem::exists(source, error))
        return Imported{source, false};
    QString why;
    // The path is held as file-name bytes, so Qt's decodeName and encodeName translate it, and the
    // reason, between bytes and QString.
    const std::optional<CPictureLoader::Loaded> loaded =
        CPictureLoader::Load(QFile::decodeName(QByteArray::fromStdString(source)), dither, &why);
    if (!loaded)
        return Refused{source, QFile::encodeName(why).toStdString()};
    const std::filesystem::path folder = PicturesFolder(source, projectPath);
    // A folder that is already there is no error. It is made only after the picture has loaded, so
    // an unreadable picture leaves no new folder behind.
    std::filesystem::create_directories(folder, error);
    if (error)
        return Refused{source, folder.string() + ": " + error.message()};
    const std::string stem = std::filesystem::path(source).stem().string();
    // Never over a file that is there: the first free NAME.bmp, NAME-2.bmp...
    for (int n = 1;; ++n) {
        // If "cat.bmp" and "cat-2.bmp" exist, "cat.png" becomes "cat-3.bmp". Importing the same
        // picture twice therefore makes two files.
        const std::filesystem::path target =
            folder / (n == 1 ? stem + ".bmp" : stem + "-" + std::to_string(n) + ".bmp");
        if (std::filesystem::exists(target, error))
            continue;
        // The name can be taken between the test above and this write. The handler then finds the
        // file there and the loop goes on to the next number; if the file is not there, the write
        // itself failed and the picture is refused.
        try {
            CBitmapWriter::WriteNew(loaded->dib, target.string());
            return Imported{target.string(), true};
        } catch (const CFileException& e) {
            if (!std::filesystem::exists(target, error))  // not made meanwhile by someone else
                return Refused{source, e.what()};
        }
    }
}

std::optional<std::string> CPictureImport::ImportChosen(const CPropertyEnvironment& env, const std::string& source,
                                                        std::optional<CPaletteConverter::Dither> dither)
{
    // A dither given by the caller wins over the preference.
    const Outcome outcome = Import(source, env.ProjectPath(), dither.value_or(ImportDither()));
    if (const auto* refused = std::get_if<Refused>(&outcome)) {
        ShowMessage(env.Boxes(), DesignerStrings().Format(kMessageRefused, {refused->source, refused->reason}),
                    DesignerStrings().Text(strings::designer::kDesignerName));
        return std::nullopt;
    }
    const Imported& imported = std::get<Imported>(outcome);
    // A picture used where it is gets no status message, since its path is the one the user chose.
    if (imported.converted)
        env.ShowStatus(DesignerStrings().Format(kMessageConverted, {imported.path}));
    return imported.path;
}

}  // namespace designer
