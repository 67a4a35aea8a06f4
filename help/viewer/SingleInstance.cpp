#include "help/viewer/SingleInstance.h"

#include <QLocalSocket>

#include <unistd.h>

namespace help {

namespace {
constexpr int kAnswerMs = 2000;
}

CSingleInstance::CSingleInstance(QString key, QObject* parent) : QObject(parent), m_key(std::move(key))
{
    connect(&m_server, &QLocalServer::newConnection, this, &CSingleInstance::Accept);
}

QString CSingleInstance::KeyFor(const QString& program)
{
    // A window can only be raised on its own display, so each display has
    // its own instance.
    QString display = qEnvironmentVariable("DISPLAY");
    display.replace(QLatin1Char('/'), QLatin1Char('_'));
    return QStringLiteral("ombrix-%1-%2-%3").arg(program).arg(getuid()).arg(display);
}

bool CSingleInstance::HandOver(int topic) const
{
    QLocalSocket socket;
    socket.connectToServer(m_key);
    if (!socket.waitForConnected(kAnswerMs))
        return false;
    socket.write(QByteArray::number(topic) + '\n');
    if (!socket.waitForBytesWritten(kAnswerMs))
        return false;
    // The running instance closes the connection once it has the topic.
    socket.waitForDisconnected(kAnswerMs);
    return true;
}

bool CSingleInstance::Listen()
{
    if (m_server.listen(m_key))
        return true;
    // A socket left by an instance that crashed answers nobody.
    QLocalServer::removeServer(m_key);
    return m_server.listen(m_key);
}

void CSingleInstance::Accept()
{
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            bool ok = false;
            const int topic = socket->readLine().trimmed().toInt(&ok);
            socket->disconnectFromServer();
            if (ok)
                emit TopicArrived(topic);
        });
    }
}

}  // namespace help
