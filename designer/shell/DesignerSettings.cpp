#include "designer/shell/DesignerSettings.h"

#include "StringTables.h"

namespace designer {

QSettings DesignerSettings()
{
    return QSettings(QString::fromStdString(DesignerStrings().Text(61255)),
                     QString::fromStdString(DesignerStrings().Text(57344)));
}

bool KeepBackupOnSave()
{
    return DesignerSettings().value("Save/KeepBackup", true).toBool();
}

}  // namespace designer
