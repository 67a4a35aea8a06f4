#include "designer/shell/DesignerSettings.h"

#include "StringTables.h"

#include <QStandardPaths>

namespace designer {

QSettings DesignerSettings()
{
    return QSettings(QString::fromStdString(DesignerStrings().Text(61255)),
                     QString::fromStdString(DesignerStrings().Text(57344)));
}

std::filesystem::path DesignerDataFolder()
{
    const std::filesystem::path data =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation).toStdString();
    return data / DesignerStrings().Text(61255) / DesignerStrings().Text(57344);
}

}  // namespace designer
