#pragma once

#include <cstdint>
#include <string>

namespace designer {

// The mark beside a project file that one designer has it open:
// ".NAME.omd.lock" in the project's folder, holding the host, the process
// id and the user. It is written whole under a temporary name and then
// linked into place, so nobody reads a half-written lock.
class CProjectLock {
public:
    struct Holder {
        std::string host;
        std::int64_t pid = 0;
        std::string user;
        bool operator==(const Holder&) const = default;
    };
    enum class Result {
        Taken,     // held by this lock now
        Held,      // another designer holds it (see holder); nothing changed
        Unwritable // the folder takes no lock file: nothing is held
    };

    CProjectLock() = default;
    ~CProjectLock();
    CProjectLock(CProjectLock&& other) noexcept;
    CProjectLock& operator=(CProjectLock&& other) noexcept;
    CProjectLock(const CProjectLock&) = delete;
    CProjectLock& operator=(const CProjectLock&) = delete;

    // Takes the lock of project, releasing nothing held before. A lock
    // left by a dead process of this host, or one that cannot be read and
    // is old, is taken over; one of another host never is.
    Result Acquire(const std::string& project, Holder* holder = nullptr);
    // Removes the lock file if this lock wrote it.
    void Release();
    bool Holds() const { return !m_strPath.empty(); }
    // The lock file held; empty when none.
    const std::string& Path() const { return m_strPath; }

    static std::string PathFor(const std::string& project);
    // This process as a lock names it.
    static Holder Self();
    // The holder a lock file names; false when it cannot be read as one.
    static bool Parse(const std::string& text, Holder& holder);
    static std::string Format(const Holder& holder);

private:
    std::string m_strPath;
};

}  // namespace designer
