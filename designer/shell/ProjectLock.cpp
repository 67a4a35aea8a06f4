/*
 * Takes, reads and removes the lock file that marks a project as open. Acquire writes the holder's
 * text to a temporary file and tries to link it to the lock's name; when a lock is there already,
 * it reads that one to tell a live holder from a leftover to replace. Format and Parse are the two
 * ends of the same text and must change together. Release reads the file back and unlinks it only
 * if it still names this process. A non-empty m_strPath is what marks a lock as held.
 */
#include "designer/shell/ProjectLock.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <unistd.h>

namespace designer {

namespace {

// A lock that cannot be read may be one being written by a designer
// without hard links (FAT media): only an old one is taken as left over.
constexpr auto kUnreadableStaleAfter = std::chrono::minutes(1);

// Signal 0 sends nothing and only tests for the process. EPERM also means alive: the process
// exists but belongs to another user. Zero and negative ids are refused first, because kill takes
// them for groups of processes.
bool Alive(std::int64_t pid)
{
    if (pid <= 0)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

std::optional<std::string> ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool WriteAll(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        // write may take only part of the text or be interrupted by a signal, so the loop goes on
        // after the last byte written.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

bool OldEnough(const std::string& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    // A time that cannot be read counts as not old, so that a failed look does not lead to a
    // takeover.
    if (error)
        return false;
    return std::filesystem::file_time_type::clock::now() - written > kUnreadableStaleAfter;
}

// Removes the temporary file whatever way Acquire leaves.
class CTempFile {
public:
    explicit CTempFile(std::string path) : m_path(std::move(path)) {}
    ~CTempFile()
    {
        if (!m_path.empty())
            ::unlink(m_path.c_str());
    }
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace

CProjectLock::~CProjectLock()
{
    Release();
}

CProjectLock::CProjectLock(CProjectLock&& other) noexcept : m_strPath(std::exchange(other.m_strPath, {})) {}

// Removes the lock file held so far, then takes the other's path and leaves the other empty, so
// that its destructor unlinks nothing.
CProjectLock& CProjectLock::operator=(CProjectLock&& other) noexcept
{
    if (this != &other) {
        Release();
        m_strPath = std::exchange(other.m_strPath, {});
    }
    return *this;
}

// For example, /work/a.omd gives /work/.a.omd.lock. Nothing on disk is looked at, so a caller can
// compare the result with Path() to see whether it holds that lock already.
std::string CProjectLock::PathFor(const std::string& project)
{
    const std::filesystem::path path(project);
    return (path.parent_path() / ("." + path.filename().string() + ".lock")).string();
}

CProjectLock::Holder CProjectLock::Self()
{
    Holder self;
    char host[256] = {};
    if (::gethostname(host, sizeof host - 1) == 0)
        self.host = host;
    if (self.host.empty())
        self.host = "localhost";
    self.pid = ::getpid();
    if (const passwd* user = ::getpwuid(::geteuid()))
        self.user = user->pw_name;
    else if (const char* name = std::getenv("USER"))
        self.user = name;
    return self;
}

std::string CProjectLock::Format(const Holder& holder)
{
    return holder.host + "\n" + std::to_string(holder.pid) + "\n" + holder.user + "\n";
}

// The lines box, 412 and ann, each ended, are 12 bytes and leave start at 12, the size of the
// text. Without the last line end start stays at 8 of 11, and the text is refused as cut short.
// The user line may be empty, since Self may find no name.
bool CProjectLock::Parse(const std::string& text, Holder& holder)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // Whole: three lines, each ended, the last one too.
    if (start != text.size() || lines.size() != 3 || lines[0].empty() || lines[1].empty())
        return false;
    std::int64_t pid = 0;
    const char* first = lines[1].data();
    const char* last = first + lines[1].size();
    const auto [ptr, ec] = std::from_chars(first, last, pid);
    // The whole line must be the number: 12x stops at the x and is refused, as is a value too
    // large for 64 bits.
    if (ec != std::errc() || ptr != last || pid <= 0)
        return false;
    holder = {lines[0], pid, lines[2]};
    return true;
}

CProjectLock::Result CProjectLock::Acquire(const std::string& project, Holder* holder)
{
    const std::string path = PathFor(project);
    const Holder self = Self();
    const std::string text = Format(self);

    // The temporary file goes into the project's own folder, since link and rename work only
    // within one file system.
    std::string pattern = path + ".XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        return Result::Unwritable;
    const CTempFile temp(pattern);
    const bool written = WriteAll(fd, text);
    ::close(fd);
    if (!written)
        return Result::Unwritable;

    // A takeover replaces the old lock in one step; reading it back tells
    // whether another designer replaced it at the same moment.
    auto takeOver = [&]() {
        if (::rename(temp.Path().c_str(), path.c_str()) != 0)
            return false;
        Holder now;
        const std::optional<std::string> back = ReadText(path);
        return back && Parse(*back, now) && now == self;
    };

    for (int attempt = 0; attempt < 3; ++attempt) {
        // link fails when the name exists, so of several designers trying at once only one
        // succeeds. CTempFile later removes the temporary name; the file lives on under the lock's
        // name.
        if (::link(temp.Path().c_str(), path.c_str()) == 0) {
            m_strPath = path;
            return Result::Taken;
        }
        if (errno != EEXIST) {
            // No hard links here (FAT media): created in place instead.
            const int direct = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            if (direct < 0 && errno == EEXIST)
                continue;
            if (direct < 0)
                return Result::Unwritable;
            const bool ok = WriteAll(direct, text);
            ::close(direct);
            if (!ok) {
                ::unlink(path.c_str());
                return Result::Unwritable;
            }
            m_strPath = path;
            return Result::Taken;
        }
        const std::optional<std::string> existing = ReadText(path);
        if (!existing)
            continue;  // gone meanwhile: try again
        Holder found;
        bool stale;
        // A lock naming this very process is no other designer's, so it counts as stale, like one
        // of a dead process on this host. A process id tells nothing about another host, so a lock
        // from there is left alone.
        if (Parse(*existing, found))
            stale = found == self || (found.host == self.host && !Alive(found.pid));
        else {
            stale = OldEnough(path);
            found = {"?", 0, {}};
        }
        if (stale && takeOver()) {
            m_strPath = path;
            return Result::Taken;
        }
        if (stale) {
            // Another designer took it over at the same moment: it holds it.
            const std::optional<std::string> now = ReadText(path);
            found = {"?", 0, {}};
            if (now)
                Parse(*now, found);
            stale = false;
        }
        if (!stale) {
            if (holder)
                *holder = found;
            return Result::Held;
        }
    }
    // Others kept replacing it: held by someone.
    if (holder) {
        Holder found{"?", 0, {}};
        if (const std::optional<std::string> now = ReadText(path))
            Parse(*now, found);
        *holder = found;
    }
    return Result::Held;
}

void CProjectLock::Release()
{
    if (m_strPath.empty())
        return;
    // Only our own: a designer that took it over keeps its lock.
    Holder found;
    const std::optional<std::string> text = ReadText(m_strPath);
    if (text && Parse(*text, found) && found == Self())
        ::unlink(m_strPath.c_str());
    m_strPath.clear();
}

}  // namespace designer
