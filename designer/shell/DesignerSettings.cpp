/*
 * Reads and writes the user's choices through a QSettings built anew for each access, so no value
 * is cached here. The getters supply a default for a missing key. The data folder is built from
 * the same maker and designer names.
 */
#include "designer/shell/DesignerSettings.h"

#include "resources/StringTables.h"

#include <QStandardPaths>

#include <algorithm>

namespace designer {

QSettings DesignerSettings()
{
    return QSettings(QString::fromStdString(DesignerStrings().Text(strings::designer::kMakerName)),
                     QString::fromStdString(DesignerStrings().Text(strings::designer::kDesignerName)));
}

namespace {

const char* const kKeepBackupKey = "Save/KeepBackup";
const char* const kImportDitherKey = "Import/Dither";

// Indexed by the value of Dither, so the order must follow its enumerators, and each name must be
// one DitherFromName reads.
constexpr const char* kDitherNames[] = {"diffusion", "ordered", "none"};

}  // namespace

bool KeepBackupOnSave()
{
    return DesignerSettings().value(kKeepBackupKey, true).toBool();
}

void SetKeepBackupOnSave(bool keep)
{
    DesignerSettings().setValue(kKeepBackupKey, keep);
}

CPaletteConverter::Dither ImportDither()
{
    // Kept by name; a name this version does not know is the default.
    const std::string name = DesignerSettings().value(kImportDitherKey).toString().toStdString();
    return CPaletteConverter::DitherFromName(name).value_or(CPaletteConverter::Dither::Diffusion);
}

void SetImportDither(CPaletteConverter::Dither dither)
{
    DesignerSettings().setValue(kImportDitherKey, QString::fromLatin1(kDitherNames[static_cast<int>(dither)]));
}

int GridSpacing()
{
    // Clamped on reading too, as the stored text may be edited by hand: 1000 gives 256, and text
    // that is no number gives 0, then 2.
    return std::clamp(DesignerSettings().value(QStringLiteral("Editor/GridSpacing"), 8).toInt(), 2, 256);
}

void SetGridSpacing(int spacing)
{
    DesignerSettings().setValue(QStringLiteral("Editor/GridSpacing"), std::clamp(spacing, 2, 256));
}

std::filesystem::path DesignerDataFolder()
{
    const std::filesystem::path data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    return data / DesignerStrings().Text(strings::designer::kMakerName) /
           DesignerStrings().Text(strings::designer::kDesignerName);
}

}  // namespace designer
