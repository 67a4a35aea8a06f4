/*
 * The proxy poses as an X display of its own, passes each connection on to a real server, and
 * hangs up just before a chosen request is forwarded. The constructor claims a display and starts
 * a thread in Serve, which takes one client at a time, connects to the real server and gives both
 * sockets to Relay. Relay copies the server's bytes as they come, but sends the client's through
 * CRequestReader to see whole requests and count them. The destructor wakes the thread through a
 * pipe and joins it.
 */
#include "tests/desktop/XCuttingProxy.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kFirstDisplay = 200;
constexpr int kLastDisplay = 299;

// An abstract name starts with a zero byte, left by the zeroed struct, and the text follows from
// index 1. The path must fit in sun_path; nothing here checks its length.
sockaddr_un AddressOf(const std::string& path, bool bAbstract)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path + (bAbstract ? 1 : 0), path.data(), path.size());
    return address;
}

// Every byte of an abstract name counts, so the length must be exact: trailing zeros would make it
// a different name. A path of 19 characters gives 2 + 19 + 1 = 22.
socklen_t LengthOf(const std::string& path, bool bAbstract)
{
    return socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (bAbstract ? 1 : 0));
}

// Listens on the abstract name of the display, which clients on Linux try
// first and which, unlike a file, no other server can hold at the same time.
int ListenOnFreeDisplay(int& display, std::string& path)
{
    // A name already in use makes bind fail, and the next number is tried. On return, display and
    // path belong to the socket returned.
    for (display = kFirstDisplay; display <= kLastDisplay; ++display) {
        path = "/tmp/.X11-unix/X" + std::to_string(display);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const sockaddr_un address = AddressOf(path, true);
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), LengthOf(path, true)) == 0 && ::listen(fd, 8) == 0)
            return fd;
        ::close(fd);
    }
    throw std::runtime_error("no free display for the proxy");
}

// Connects through the socket file, not the abstract name. Returns -1 with nothing left open on
// failure.
int ConnectTo(int display)
{
    const std::string path = "/tmp/.X11-unix/X" + std::to_string(display);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_un address = AddressOf(path, false);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), LengthOf(path, false)) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool WriteAll(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        // A socket may take only part of the data, so the loop goes on with what is left.
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

// Reads the client's stream unit by unit: the connection setup, then
// requests (opcode, length in 4-byte units, or 0 and a 32-bit length for a
// big request).
class CRequestReader {
public:
    // One read may end in the middle of a request or hold several, so bytes are kept until
    // NextUnit finds a whole one.
    void Add(const char* data, std::size_t size) { m_bytes.insert(m_bytes.end(), data, data + size); }

    // The size of the next whole unit, 0 when it is not all there yet.
    std::size_t NextUnit() const
    {
        if (!m_bSetupDone) {
            if (m_bytes.size() < 12)
                return 0;
            // The setup has 12 fixed bytes, then the authorization name and data, each padded to
            // four. A name of 18 bytes and data of 16 make 12 + 20 + 16 = 48.
            const std::size_t total = 12 + Padded(Card16(6)) + Padded(Card16(8));
            return m_bytes.size() >= total ? total : 0;
        }
        if (m_bytes.size() < 4)
            return 0;
        std::size_t units = Card16(2);
        if (units == 0) {
            if (m_bytes.size() < 8)
                return 0;
            // The 32-bit length counts the whole request, including these extra four bytes, so it
            // needs no correction.
            units = Card32(4);
        }
        return m_bytes.size() >= units * 4 ? units * 4 : 0;
    }
    // The opcode of the next unit; 0 for the setup.
    std::uint8_t Opcode() const { return m_bSetupDone ? std::uint8_t(m_bytes[0]) : 0; }
    // Valid only until the next Add or Drop, which may move the bytes.
    const char* Data() const { return m_bytes.data(); }
    void Drop(std::size_t size)
    {
        // The first byte of the setup names the client's byte order. It must be saved before the
        // erase, since all later lengths are read with it.
        if (!m_bSetupDone)
            m_bBigEndian = m_bytes[0] == 'B';
        m_bSetupDone = true;
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + std::ptrdiff_t(size));
    }

private:
    static std::size_t Padded(std::size_t n) { return (n + 3) & ~std::size_t(3); }
    std::size_t Byte(std::size_t i) const { return std::uint8_t(m_bytes[i]); }
    bool BigEndian() const { return m_bSetupDone ? m_bBigEndian : m_bytes[0] == 'B'; }
    // The bytes 02 00 are 2 from a little-endian client and 512 from a big-endian one.
    std::size_t Card16(std::size_t i) const
    {
        return BigEndian() ? Byte(i) << 8 | Byte(i + 1) : Byte(i + 1) << 8 | Byte(i);
    }
    std::size_t Card32(std::size_t i) const
    {
        return BigEndian() ? Card16(i) << 16 | Card16(i + 2) : Card16(i + 2) << 16 | Card16(i);
    }

    std::vector<char> m_bytes;
    bool m_bSetupDone = false;
    bool m_bBigEndian = false;
};

}  // namespace

CXCuttingProxy::CXCuttingProxy(int serverDisplay, std::uint8_t opcode, int n)
    : m_nServerDisplay(serverDisplay), m_nOpcode(opcode), m_nCutAt(n)
{
    int display = 0;
    // The socket listens before the constructor returns, so a client may connect at once and wait
    // in the queue until the thread accepts it.
    m_nListen = ListenOnFreeDisplay(display, m_strSocketPath);
    m_strDisplay = ":" + std::to_string(display);
    if (::pipe2(m_nWake, O_CLOEXEC) != 0)
        throw std::runtime_error("no pipe for the proxy");
    // Started last, because Serve uses the listening socket and the pipe from its first step.
    m_thread = std::thread([this] { Serve(); });
}

CXCuttingProxy::~CXCuttingProxy()
{
    (void)!::write(m_nWake[1], "x", 1);
    // Nothing reads the wake byte, so it stays visible to the poll in Relay and then to the one in
    // Serve. The descriptors may be closed only after the join, as the thread polls them until
    // then.
    m_thread.join();
    ::close(m_nListen);
    ::close(m_nWake[0]);
    ::close(m_nWake[1]);
}

void CXCuttingProxy::Serve()
{
    for (;;) {
        pollfd watch[2] = {{m_nListen, POLLIN, 0}, {m_nWake[0], POLLIN, 0}};
        if (::poll(watch, 2, -1) < 0 && errno != EINTR)
            return;
        if (watch[1].revents)
            return;
        if (!(watch[0].revents & POLLIN))
            continue;
        const int client = ::accept4(m_nListen, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        const int server = ConnectTo(m_nServerDisplay);
        // False when the real server cannot be reached or the wake byte has come; either ends the
        // thread. A cut or a closed connection gives true, and the next client is accepted.
        const bool bGoOn = server >= 0 && Relay(client, server);
        ::close(client);
        if (server >= 0)
            ::close(server);
        if (!bGoOn)
            return;
    }
}

// Relays one connection until either side closes it or it is cut; false
// when the proxy is to stop.
bool CXCuttingProxy::Relay(int client, int server)
{
    constexpr std::uint8_t kQueryTree = 15;
    CRequestReader requests;
    // Counting starts at the first QueryTree, because Xlib sends requests of its own while
    // connecting, GetProperty among them, and these would shift the count.
    bool bWalking = false;
    int seen = 0;
    char buffer[65536];
    for (;;) {
        pollfd watch[3] = {{client, POLLIN, 0}, {server, POLLIN, 0}, {m_nWake[0], POLLIN, 0}};
        if (::poll(watch, 3, -1) < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (watch[2].revents)
            return false;
        if (watch[1].revents) {
            const ssize_t n = ::read(server, buffer, sizeof buffer);
            if (n <= 0 || !WriteAll(client, buffer, std::size_t(n)))
                return true;
        }
        if (watch[0].revents) {
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                return true;
            requests.Add(buffer, std::size_t(n));
            // Drop runs only after a request has been forwarded, as Data points into the reader's
            // buffer. An incomplete rest stays for the next read.
            for (std::size_t size; (size = requests.NextUnit()) != 0; requests.Drop(size)) {
                bWalking = bWalking || requests.Opcode() == kQueryTree;
                // The count goes up last, so only matching requests are counted. For the second
                // QueryTree the first makes seen 1 and is forwarded; the next makes it 2 and is
                // never sent.
                if (bWalking && m_nCutAt > 0 && requests.Opcode() == m_nOpcode && ++seen == m_nCutAt) {
                    ++m_nCuts;
                    return true;  // the caller closes both sides
                }
                if (!WriteAll(server, requests.Data(), size))
                    return true;
            }
        }
    }
}
