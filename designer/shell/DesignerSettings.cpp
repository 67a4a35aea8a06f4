#include "designer/shell/DesignerSettings.h"

#include "StringTables.h"

namespace designer {

QSettings DesignerSettings()
{
    return QSettings(QString::fromStdString(DesignerStrings().Text(61255)),
                     QString::fromStdString(DesignerStrings().Text(57344)));
}

namespace {

const char* const kKeepBackupKey = "Save/KeepBackup";

}  // namespace

bool KeepBackupOnSave()
{
    return DesignerSettings().value(kKeepBackupKey, true).toBool();
}

void SetKeepBackupOnSave(bool keep)
{
    DesignerSettings().setValue(kKeepBackupKey, keep);
}

}  // namespace designer
