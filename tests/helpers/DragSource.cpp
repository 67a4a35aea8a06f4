// A file manager's part in a drop, for the designer's end-to-end tests:
// a small window at the screen's top left that, when the left button goes
// down on it, drags the files named on its command line (as file URLs,
// XDND through Qt) until the button comes up wherever the pointer is. Both
// ends answer asynchronously: SIGNALS.started is made as the drag starts,
// so that a test moves the pointer only then, and SIGNALS.accepted once the
// window under the pointer has said it takes the files, so that a test
// lets go only then.
// It keeps running after the drop, as a file manager does: the window that
// took the drop reads the files' names from it afterwards. End it with a
// signal.
//
//   drag_source TITLE SIGNALS FILE...
//
// (No "--title": Qt takes that, as X programs' -title, for itself.)
//
// Exit status: 2 for bad options.

#include <QApplication>
#include <QDrag>
#include <QFile>
#include <QMimeData>
#include <QMouseEvent>
#include <QUrl>
#include <QWidget>

#include <cstdio>

namespace {

class CDragSource : public QWidget {
public:
    CDragSource(QList<QUrl> urls, QString prefix) : m_urls(std::move(urls)), m_prefix(std::move(prefix)) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        auto* drag = new QDrag(this);
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        drag->setMimeData(data);
        connect(drag, &QDrag::actionChanged, this, [this](Qt::DropAction action) {
            if (action == Qt::CopyAction)
                Signal("accepted");
        });
        Signal("started");
        drag->exec(Qt::CopyAction);
    }

private:
    void Signal(const char* what) const
    {
        QFile file(m_prefix + "." + what);
        file.open(QIODevice::WriteOnly);
    }

    QList<QUrl> m_urls;
    QString m_prefix;
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() < 3) {
        std::fputs("usage: drag_source TITLE SIGNALS FILE...\n", stderr);
        return 2;
    }
    const QString title = args[0];
    QList<QUrl> urls;
    for (const QString& file : args.mid(2))
        urls << QUrl::fromLocalFile(file);
    CDragSource source(urls, args[1]);
    source.setWindowTitle(title);
    source.setGeometry(0, 0, 60, 60);
    source.show();
    return app.exec();
}
