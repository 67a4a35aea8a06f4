#include "QtPlatform.h"

#include "QtFontFactory.h"
#include "ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

void CQtPlatform::Install()
{
    // Without a screen (none attached yet) the metrics keep their default.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        CScreenMetrics::SetLogicalPixelsPerInchY(int(std::lround(screen->logicalDotsPerInchY())));
    CQtFontFactory::InstallSubstitutions();
}
