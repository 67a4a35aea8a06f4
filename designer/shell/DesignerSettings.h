#pragma once

#include <QSettings>

namespace designer {

// The designer's own settings (the recent-files list, the bar layout):
// "Ombrix Developer" of "Dravenna", in the user's configuration folder.
QSettings DesignerSettings();

}  // namespace designer
