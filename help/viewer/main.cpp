// The help viewer, built twice: as the help and as the tutorial program the
// designer starts with a topic number as the only argument.
#include "help/viewer/HelpBook.h"
#include "help/viewer/HelpWindow.h"
#include "help/viewer/SingleInstance.h"

#include <QApplication>
#include <QDir>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString kind = QStringLiteral(HELP_BOOK);
    const QStringList arguments = app.arguments();
    const int topic = arguments.size() > 1 ? help::CHelpBook::ParseTopic(arguments[1]).value_or(0) : 0;

    help::CSingleInstance instance(help::CSingleInstance::KeyFor(kind));
    if (instance.HandOver(topic))
        return 0;
    instance.Listen();

    help::CHelpWindow window(help::CHelpBook(QDir(app.applicationDirPath()).filePath(QStringLiteral("pages")), kind));
    QObject::connect(&instance, &help::CSingleInstance::TopicArrived, &window, &help::CHelpWindow::ShowTopicInFront);
    window.ShowTopic(topic);
    window.show();
    return app.exec();
}
