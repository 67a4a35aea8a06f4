/*
 * Gathers the list into a map by face name, then settles each face: left alone, given an installed
 * family, or given one registered from the carried files. Qt's font database needs the application
 * object to exist first.
 */
#include "runtime/BundledFonts.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QStringList>

#include <map>

namespace runtime {

namespace {

// The list the build writes, relative to the program's folder.
const char kFontList[] = "lib/fonts/FONTS.txt";

struct CarriedFace {
    QString family;
    QStringList files;
};

}  // namespace

void CBundledFonts::Register(const std::string& programFolder)
{
    const QString folder = QFile::decodeName(QByteArray::fromStdString(programFolder));
    QFile list(folder + QLatin1String(kFontList));
    if (!list.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    std::map<QString, CarriedFace> faces;
    while (!list.atEnd()) {
        QString line = QString::fromUtf8(list.readLine());
        if (line.endsWith(QLatin1Char('\n')))
            line.chop(1);
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (line.startsWith(QLatin1Char('#')) || fields.size() != 3)
            continue;
        // Lines that repeat a face add their files to one entry; the last line's family counts.
        CarriedFace& face = faces[fields[0]];
        face.family = fields[1];
        face.files.append(folder + QStringLiteral("lib/fonts/") + fields[2]);
    }
    for (const auto& [name, face] : faces) {
        if (QFontDatabase::hasFamily(name))
            continue;
        QString family = face.family;
        // A face handled earlier may have registered this family already; its files are then not
        // added again.
        if (!QFontDatabase::hasFamily(family))
            for (const QString& file : face.files) {
                const QStringList registered =
                    QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
                // The name Qt reads from the file replaces the listed one; a file that does not
                // load leaves it unchanged.
                if (!registered.isEmpty())
                    family = registered.front();
            }
        // A family with the face's own name is found without a substitution.
        if (family.compare(name, Qt::CaseInsensitive) != 0)
            QFont::insertSubstitution(name, family);
    }
}

}  // namespace runtime
