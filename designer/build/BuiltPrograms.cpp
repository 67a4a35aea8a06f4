#include "designer/build/BuiltPrograms.h"

#include "designer/builder/BundleError.h"
#include "designer/builder/ConsoleBuilder.h"
#include "designer/builder/ConsoleBundle.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>

#include <filesystem>

namespace designer {

namespace {

QString FromPath(const std::string& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The SHA-256 of a file's bytes; empty when it cannot be read.
QByteArray DigestOf(const std::string& path)
{
    QFile file(FromPath(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

// One name for one file, however the folder was written.
std::string Key(const std::string& program)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::weakly_canonical(program, error);
    return error ? program : path.string();
}

}  // namespace

CBuiltPrograms::CBuiltPrograms(std::string runtimePath) : m_strRuntime(std::move(runtimePath)) {}

void CBuiltPrograms::Add(const std::string& program)
{
    const QByteArray digest = DigestOf(program);
    if (!digest.isEmpty())
        m_built[Key(program)] = digest;
}

bool CBuiltPrograms::Knows(const std::string& program) const
{
    const QByteArray digest = DigestOf(program);
    if (digest.isEmpty())
        return false;
    if (const auto built = m_built.find(Key(program)); built != m_built.end() && built->second == digest)
        return true;
    return digest == DigestOf(m_strRuntime) || digest == RunPathCopyDigest();
}

QByteArray CBuiltPrograms::RunPathCopyDigest() const
{
    // The copy is made as a build makes it, in a folder of its own.
    const QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QString copy = folder.filePath(QStringLiteral("program"));
    const std::string copyPath = QFile::encodeName(copy).toStdString();
    if (!CConsoleBuilder::WriteProgram(m_strRuntime, copyPath, copyPath).empty())
        return {};
    // The run path is written into the copy, whatever the runtime's own
    // permissions.
    QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    try {
        CConsoleBundle::UseLibraries(QFile::encodeName(folder.path()).toStdString(),
                                     QFile::encodeName(copy).toStdString());
    } catch (const CBundleError&) {
        return {};  // no program the loader reads: it is copied as it is
    }
    return DigestOf(QFile::encodeName(copy).toStdString());
}

}  // namespace designer
