#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// What omtool prints, made safe for a terminal: names read from documents,
// archives and file systems may hold control characters, and printed raw
// an escape sequence in one would clear the screen, set the window's title
// or hide the lines before it.
class CTerminalText {
public:
    // text with every control character but the line feed and the tab
    // (which the messages are made of) written as \xHH, its code in hex.
    static QString Escaped(const QString& text);
    // object as one line of compact JSON, ending in a line feed, in which
    // every control character is a \u00XX escape (Qt writes DEL and the C1
    // controls as they are).
    static QByteArray JsonLine(const QJsonObject& object);
};
