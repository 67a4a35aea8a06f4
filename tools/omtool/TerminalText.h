#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

namespace designer {
struct BuildMessage;
}

// What omtool prints, made safe for a terminal: names read from documents,
// archives and file systems may hold control characters, and printed raw
// an escape sequence in one would clear the screen, set the window's title
// or hide the lines before it.
class CTerminalText {
public:
    // text with every control character but the line feed and the tab
    // (which the messages are made of) written as \xHH, its code in hex.
    static QString Escaped(const QString& text);
    // text that is one line (a path, a system's error): every control
    // character escaped, line feeds too.
    static QString Line(const QString& text);
    // The designer's message with every control character of its inserts
    // (the names it gives) escaped, line feeds too, and the rest as Escaped
    // leaves it: a name cannot start a line of its own.
    static QString Message(const designer::BuildMessage& message);
    // object as one line of compact JSON, ending in a line feed, in which
    // every control character is a \u00XX escape (Qt writes DEL and the C1
    // controls as they are).
    static QByteArray JsonLine(const QJsonObject& object);
    static QByteArray JsonLine(const QJsonArray& array);

private:
    static QByteArray SafeJson(const QByteArray& json);
};
