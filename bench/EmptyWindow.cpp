// The reference for the player's start-up: a minimal Qt program that opens
// an empty window of a given size and ends after its first paint.

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

namespace {
class CEmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Qt::white);
        // Says when it has painted, as the player does for the benchmark.
        QFile(qEnvironmentVariable("OMBRIX_FIRST_PAINT_MARK")).open(QIODevice::WriteOnly);
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    }
};
}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    CEmptyWindow window;
    window.resize(argc > 2 ? std::atoi(argv[1]) : 480, argc > 2 ? std::atoi(argv[2]) : 320);
    window.show();
    return app.exec();
}
