#include "designer/build/ArchiveEntryName.h"

#include <QFile>

namespace designer {

namespace {

bool IsControl(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

}  // namespace

std::string CArchiveEntryName::SaveProposal(const std::string& name)
{
    const std::size_t slash = name.find_last_of("/\\");
    const std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
    if (last == "." || last == "..")
        return {};
    // Byte by byte, so that a name that is not UTF-8 keeps its bytes; a C1
    // control is two bytes in UTF-8 (C2 80..C2 9F) and becomes one '_'.
    std::string proposal;
    for (std::size_t i = 0; i < last.size(); ++i) {
        const auto b = static_cast<unsigned char>(last[i]);
        const auto next = i + 1 < last.size() ? static_cast<unsigned char>(last[i + 1]) : 0u;
        if (b < 0x20 || b == 0x7F) {
            proposal += '_';
        } else if (b == 0xC2 && next >= 0x80 && next <= 0x9F) {
            proposal += '_';
            ++i;
        } else {
            proposal += char(b);
        }
    }
    return proposal;
}

QString CArchiveEntryName::Shown(const std::string& name)
{
    const QString text = QFile::decodeName(QByteArray::fromStdString(name));
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (IsControl(c.unicode()))
            shown += QStringLiteral("\\x%1").arg(unsigned(c.unicode()), 2, 16, QChar(u'0'));
        else
            shown += c;
    }
    return shown;
}

std::string CArchiveEntryName::ShownText(const std::string& name)
{
    return QFile::encodeName(Shown(name)).toStdString();
}

}  // namespace designer
