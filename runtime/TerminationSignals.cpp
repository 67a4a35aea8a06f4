#include "runtime/TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace runtime {

namespace {

// The pipe's write end, for the handler; -1 while no object lives.
volatile sig_atomic_t g_writeEnd = -1;

void OnSignal(int signal)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal to act on: losing this one is harmless.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &number, 1);
    errno = saved;
}

}  // namespace

CTerminationSignals::CTerminationSignals(Handler handler) : m_handler(std::move(handler))
{
    int ends[2];
    // Close-on-exec: the programs a console starts get neither end.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::system_error(errno, std::generic_category(), "pipe2");
    m_readEnd = ends[0];
    g_writeEnd = ends[1];
    m_pNotifier = std::make_unique<QSocketNotifier>(m_readEnd, QSocketNotifier::Read);
    QObject::connect(m_pNotifier.get(), &QSocketNotifier::activated, [this] { OnSignalled(); });
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < kSignals.size(); ++i) {
        ::sigaction(kSignals[i], nullptr, &m_previous[i]);
        // One ignored from the start stays ignored: nohup, or a shell that
        // started us in the background, meant it so.
        if (m_previous[i].sa_handler != SIG_IGN)
            ::sigaction(kSignals[i], &action, nullptr);
    }
}

CTerminationSignals::~CTerminationSignals()
{
    for (std::size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i], &m_previous[i], nullptr);
    m_pNotifier.reset();
    ::close(g_writeEnd);
    g_writeEnd = -1;
    ::close(m_readEnd);
}

void CTerminationSignals::OnSignalled()
{
    unsigned char number = 0;
    while (::read(m_readEnd, &number, 1) == 1) {
        if (m_nReceived)
            continue;
        m_nReceived = number;
        struct sigaction fallback {};
        fallback.sa_handler = SIG_DFL;
        sigemptyset(&fallback.sa_mask);
        for (std::size_t i = 0; i < kSignals.size(); ++i)
            if (m_previous[i].sa_handler != SIG_IGN)
                ::sigaction(kSignals[i], &fallback, nullptr);
        m_handler(number);
    }
}

}  // namespace runtime
