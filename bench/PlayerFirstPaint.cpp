// The player as Ombrix runs it, for measuring its start-up only: after the
// first paint of a frame it writes the file that OMBRIX_FIRST_PAINT_MARK
// names and quits.

#include "runtime/ConsoleView.h"
#include "runtime/PlayerStartup.h"

#include <QCoreApplication>
#include <QFile>

int main(int argc, char** argv)
{
    runtime::StartOptions options;
    options.paintObserver = [marked = false](runtime::CConsoleView& view) mutable {
        if (marked || !view.GetFrame())
            return;
        marked = true;
        QFile(qEnvironmentVariable("OMBRIX_FIRST_PAINT_MARK")).open(QIODevice::WriteOnly);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    };
    return runtime::RunPlayer(argc, argv, options);
}
