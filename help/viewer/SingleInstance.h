#pragma once

#include <QLocalServer>
#include <QObject>
#include <QString>

namespace help {

// One window per user, program and display: a second start hands its topic
// to the program already running and ends.
class CSingleInstance : public QObject {
    Q_OBJECT
public:
    explicit CSingleInstance(QString key, QObject* parent = nullptr);

    // The key for program on the display this process uses.
    static QString KeyFor(const QString& program);

    // Gives topic to a running instance: false when none answers.
    bool HandOver(int topic) const;
    // Becomes the instance later starts hand their topics to.
    bool Listen();

signals:
    void TopicArrived(int topic);

private:
    void Accept();

    QString m_key;
    QLocalServer m_server;
};

}  // namespace help
