#pragma once

#include "imaging/PaletteConverter.h"

#include <QSettings>

#include <filesystem>

namespace designer {

// The designer's own settings (the recent-files list, the bar layout):
// "Ombrix Developer" of "Dravenna", in the user's configuration folder.
QSettings DesignerSettings();

// Whether a save keeps the version it replaces as NAME.omd~ (on unless
// the user turned it off).
bool KeepBackupOnSave();
void SetKeepBackupOnSave(bool keep);
// The spacing of the editors' grid, in frame pixels: 8 unless set, held to
// 2 to 256.
int GridSpacing();
void SetGridSpacing(int spacing);

// How a picture of another format is converted wherever a bitmap is
// browsed for or dropped (Tools > Preferences; diffusion unless chosen).
CPaletteConverter::Dither ImportDither();
void SetImportDither(CPaletteConverter::Dither dither);

// The designer's folder in the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share): Dravenna/Ombrix Developer, for the sample project's
// copy and the templates' assets.
std::filesystem::path DesignerDataFolder();

}  // namespace designer
