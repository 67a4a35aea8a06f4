/*
 * Rewrites text so that control characters in it reach the terminal as visible escapes. Plain text
 * goes through EscapedUnless, where a small predicate decides which control characters stay: line
 * feed and tab for Escaped, none for Line. Message combines the two, first Line on each text
 * insert and then Escaped on the finished message. JSON takes another path: it is serialised
 * first, and SafeJson then works on the UTF-8 bytes with JSON's own escapes.
 */
#include "tools/omtool/TerminalText.h"

#include "designer/builder/BuildMessage.h"

#include <QFile>
#include <QJsonDocument>

namespace {

// Covers C0, DEL and C1. The C1 range matters because some terminals take 0x9B alone as the start
// of an escape sequence, just like ESC followed by [.
bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

// Two digits are enough for the codes passed here, which end at 0x9F; a bell, 7, becomes "07".
QByteArray Hex2(unsigned code)
{
    return QByteArray::number(code, 16).rightJustified(2, '0');
}

// text with the control characters for which keep is false written as \xHH.
QString EscapedUnless(const QString& text, bool (*keep)(char16_t))
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (IsControl(code) && !keep(code))
            out += QStringLiteral("\\x") + QString::fromLatin1(Hex2(code));
        else
            out += c;
    }
    return out;
}

bool KeepLines(char16_t code)
{
    return code == '\n' || code == '\t';
}

bool KeepNone(char16_t)
{
    return false;
}

}  // namespace

QString CTerminalText::Escaped(const QString& text)
{
    return EscapedUnless(text, KeepLines);
}

QString CTerminalText::Line(const QString& text)
{
    return EscapedUnless(text, KeepNone);
}

QString CTerminalText::Message(const designer::BuildMessage& message)
{
    // A copy, so that the caller's message keeps its raw names.
    designer::BuildMessage shown = message;
    for (MessageInsert& insert : shown.inserts) {
        // Inserts are bytes, so each is decoded, escaped and encoded again; inserts of other types
        // stay as they are. The escapes are plain ASCII, so the Escaped call below does not change
        // them a second time.
        if (auto* text = std::get_if<std::string>(&insert))
            *text = QFile::encodeName(Line(QFile::decodeName(QByteArray::fromStdString(*text)))).toStdString();
    }
    return Escaped(QString::fromLocal8Bit(shown.Text()));
}

QByteArray CTerminalText::JsonLine(const QJsonObject& object)
{
    return SafeJson(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QByteArray CTerminalText::JsonLine(const QJsonArray& array)
{
    return SafeJson(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

QByteArray CTerminalText::SafeJson(const QByteArray& json)
{
    QByteArray out;
    out.reserve(json.size() + 1);
    // The output is UTF-8, so 0xC2 there always leads a two-byte character
    // and C2 80..C2 9F are exactly the C1 controls.
    for (qsizetype i = 0; i < json.size(); ++i) {
        const auto b = static_cast<unsigned char>(json[i]);
        // The 0 after the last byte lies outside 80..9F, so the test for a pair fails there
        // without reading past the end.
        const auto next = i + 1 < json.size() ? static_cast<unsigned char>(json[i + 1]) : 0u;
        if (b < 0x20 || b == 0x7F) {
            out += "\\u00" + Hex2(b);
        } else if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
            out += "\\u00" + Hex2(next);
            ++i;
        } else {
            out += char(b);
        }
    }
    return out + '\n';
}
