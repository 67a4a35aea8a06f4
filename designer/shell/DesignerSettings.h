#pragma once

#include <QSettings>

namespace designer {

// The designer's own settings (the recent-files list, the bar layout):
// "Ombrix Developer" of "Dravenna", in the user's configuration folder.
QSettings DesignerSettings();

// Whether a save keeps the version it replaces as NAME.omd~ (on unless
// the user turned it off).
bool KeepBackupOnSave();
void SetKeepBackupOnSave(bool keep);

}  // namespace designer
