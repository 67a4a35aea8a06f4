/*
 * Keeps the folder of recovery copies, from writing a copy to finding those whose designer is
 * gone. RecoveryOwner::Self describes this process, CopyPathFor turns that into a file name, and
 * Write stores the owner's details and the document in two files. Later Orphans goes through the
 * folder, reads the owner files back with ReadOwner and has IsRunning decide whether a copy may
 * still be in use. The text that Write builds and ReadOwner takes apart must be changed in both
 * places.
 */
#include "designer/shell/RecoveryCopies.h"

#include "platform/core/FileException.h"
#include "platform/core/SafeFileWriter.h"

#include <QCryptographicHash>
#include <QStandardPaths>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace designer {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kOwnerMagic = "OMDev recovery copy\n";
constexpr std::string_view kCopySuffix = ".omd";
constexpr std::string_view kOwnerSuffix = ".owner";

// Field 22 of /proc/PID/stat: when the process started, in ticks after
// boot. Empty where it cannot be read.
std::string StartTimeOf(std::int64_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces: fields are counted
    // after its closing one, from field 3.
    const std::size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return {};
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    // In "77 (a b) S 1" the text after the last parenthesis starts with S, which is field 3. So i
    // begins at 3, and the twentieth word read is field 22.
    for (int i = 3; i <= 22 && (fields >> field); ++i)
        if (i == 22)
            return field;
    return {};
}

// What may stand in a file name: letters, digits, "-", "_" and "."
// (not leading); everything else becomes "_".
std::string FileNamePart(const std::string& name)
{
    std::string part;
    for (const char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || (c == '.' && !part.empty());
        // Goes byte by byte, so a letter of two UTF-8 bytes becomes two underscores. Different
        // names may come out alike; the digest in CopyPathFor keeps them apart.
        part += plain ? c : '_';
    }
    return part.substr(0, 64);
}

bool EndsWith(const std::string& text, std::string_view end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

RecoveryOwner RecoveryOwner::Self(const std::string& projectPath)
{
    const std::int64_t pid = ::getpid();
    return {projectPath, pid, QSysInfo::machineHostName().toStdString(), StartTimeOf(pid)};
}

std::string CRecoveryCopies::DefaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString() + "/recovery";
}

std::string CRecoveryCopies::CopyPathFor(const RecoveryOwner& owner) const
{
    std::string stem = owner.projectPath.empty() ? std::string("Untitled")
                                                 : fs::path(owner.projectPath).stem().string();
    // The digest covers the whole path, so /a/plan.omd and /b/plan.omd get different copies
    // although both stems are plan. Its first 16 hexadecimal digits are used.
    const QByteArray digest = QCryptographicHash::hash(
        QByteArray::fromStdString(owner.projectPath), QCryptographicHash::Sha1).toHex().left(16);
    return m_strFolder + "/" + FileNamePart(stem) + "-" + digest.toStdString() + "-" + std::to_string(owner.pid) +
           std::string(kCopySuffix);
}

void CRecoveryCopies::Write(const std::string& copyPath, const RecoveryOwner& owner,
                            std::span<const std::span<const std::uint8_t>> pieces) const
{
    std::error_code ignored;
    // True only when the folder was made just now, so the permissions of an existing folder are
    // left as they are.
    if (fs::create_directories(m_strFolder, ignored))
        fs::permissions(m_strFolder, fs::perms::owner_all, ignored);  // the user's own work only
    // The owner file is written only when the one there differs, so repeated saves of one project
    // write just the copy.
    if (ReadOwner(copyPath) != owner) {
        std::string text(kOwnerMagic);
        text += "pid " + std::to_string(owner.pid) + "\nhost " + owner.host + "\nstarted " + owner.started +
                "\npath " + owner.projectPath;
        CSafeFileWriter file(OwnerPathOf(copyPath));
        file.Write(text.data(), text.size());
        file.Commit();
    }
    CSafeFileWriter file(copyPath);
    file.WritePieces(pieces);
    file.Commit();
}

void CRecoveryCopies::Remove(const std::string& copyPath)
{
    std::error_code ignored;
    fs::remove(copyPath, ignored);
    fs::remove(OwnerPathOf(copyPath), ignored);
}

std::optional<RecoveryOwner> CRecoveryCopies::ReadOwner(const std::string& copyPath)
{
    std::ifstream in(OwnerPathOf(copyPath), std::ios::binary);
    if (!in)
        return std::nullopt;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.rfind(kOwnerMagic, 0) != 0)
        return std::nullopt;
    // Four lines, the last (the path) running to the end: a path may hold
    // any byte but a zero.
    RecoveryOwner owner;
    std::size_t at = kOwnerMagic.size();
    // Expects key at the current place, returns the rest of the line and moves at past its end:
    // for the line "pid 77" the value is 77 and at lands on the h of host. The fields must
    // therefore be read in the order they were written.
    const auto field = [&](std::string_view key, bool last) -> std::optional<std::string> {
        if (text.compare(at, key.size(), key) != 0)
            return std::nullopt;
        at += key.size();
        const std::size_t end = last ? text.size() : text.find('\n', at);
        if (end == std::string::npos)
            return std::nullopt;
        std::string value = text.substr(at, end - at);
        at = end + 1;
        return value;
    };
    const std::optional<std::string> pid = field("pid ", false);
    const std::optional<std::string> host = field("host ", false);
    const std::optional<std::string> started = field("started ", false);
    const std::optional<std::string> path = field("path ", true);
    // Digits only, and at most 18 of them, keep stoll from throwing: the largest 64-bit value has
    // 19.
    if (!pid || !host || !started || !path || pid->empty() ||
        !std::all_of(pid->begin(), pid->end(), [](char c) { return c >= '0' && c <= '9'; }) || pid->size() > 18)
        return std::nullopt;
    owner.pid = std::stoll(*pid);
    owner.host = *host;
    owner.started = *started;
    owner.projectPath = *path;
    return owner;
}

bool CRecoveryCopies::IsRunning(const RecoveryOwner& owner)
{
    if (owner.host != QSysInfo::machineHostName().toStdString())
        return true;
    if (owner.pid <= 0 || (::kill(pid_t(owner.pid), 0) != 0 && errno != EPERM))
        return false;
    // The id alone may by now belong to another program, which the start time shows. Where no
    // start time was recorded, a live id is enough.
    return owner.started.empty() || StartTimeOf(owner.pid) == owner.started;
}

std::vector<CRecoveryCopies::Found> CRecoveryCopies::Orphans() const
{
    std::vector<Found> found;
    std::error_code error;
    fs::directory_iterator it(m_strFolder, error);
    if (error)
        return found;
    // The names are gathered before any file is removed, so the folder is not changed while it is
    // being read. They are sorted because the iterator promises no order.
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : it)
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // The safe writer's temporary files begin with ".".
        if (name.empty() || name[0] == '.')
            continue;
        const std::string path = m_strFolder + "/" + name;
        if (EndsWith(name, kCopySuffix)) {
            std::optional<RecoveryOwner> owner = ReadOwner(path);
            if (!owner || !IsRunning(*owner))
                found.push_back({path, std::move(owner)});
        } else if (EndsWith(name, kOwnerSuffix)) {
            const std::string copy = path.substr(0, path.size() - kOwnerSuffix.size());
            std::error_code ignored;
            if (!fs::exists(copy, ignored)) {
                // Write puts the owner file down first, so one without a copy may belong to a
                // designer about to write it. It goes only when that designer is not running or
                // the file cannot be read.
                const std::optional<RecoveryOwner> owner = ReadOwner(copy);
                if (!owner || !IsRunning(*owner))
                    fs::remove(path, ignored);
            }
        }
    }
    return found;
}

}  // namespace designer
