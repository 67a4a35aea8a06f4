// The designer as OMDev runs it, for measuring its start-up only: after
// the first paint of a frame editor it writes the file that
// OMBRIX_FIRST_PAINT_MARK names and quits.

#include "designer/shell/DesignerStartup.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    designer::StartOptions options;
    options.paintObserver = [marked = false](designer::CFrameEditView&) mutable {
        if (marked)
            return;
        marked = true;
        QFile(qEnvironmentVariable("OMBRIX_FIRST_PAINT_MARK")).open(QIODevice::WriteOnly);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return designer::RunDesigner(argc, argv, options);
}
