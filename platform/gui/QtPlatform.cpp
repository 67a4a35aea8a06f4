#include "platform/gui/QtPlatform.h"

#include "platform/gui/QtFontFactory.h"
#include "platform/core/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

constexpr const char* kPlatformVariable = "QT_QPA_PLATFORM";

// Whether ChooseWindowSystem put its choice into the environment, and
// whether the variable was there before (set to nothing).
bool g_bChosen = false;
bool g_bWasEmpty = false;

// The worker that loads the font configuration. Made once; if the program
// ends before Install waited for it, the process's exit waits.
class CFontLoading {
public:
    ~CFontLoading() { Wait(); }
    void Start()
    {
        if (!m_worker.joinable())
            m_worker = std::thread([] { FcInit(); });  // Qt's later FcInit finds it loaded
    }
    void Wait()
    {
        if (m_worker.joinable())
            m_worker.join();
    }

private:
    std::thread m_worker;
};

CFontLoading& FontLoading()
{
    static CFontLoading loading;
    return loading;
}

// The watch over the QApplication's making (EndWithoutWindowSystem).
struct CWindowSystemWatch {
    CQtPlatform::NoDisplayText noDisplay = nullptr;
    QtMessageHandler previous = nullptr;
    bool displayRefused = false;
    std::vector<std::pair<QtMsgType, QString>> held;
};

CWindowSystemWatch& Watch()
{
    static CWindowSystemWatch watch;
    return watch;
}

void PassOn(QtMsgType type, const QString& text)
{
    if (const QtMessageHandler previous = Watch().previous)
        previous(type, QMessageLogContext(), text);
    else
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
}

void WatchWindowSystem(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    CWindowSystemWatch& watch = Watch();
    if (type != QtFatalMsg) {
        // The X platform's word that the display would not open; what the
        // plugin loader says after it is the same failure.
        if (context.category && std::strcmp(context.category, "qt.qpa.xcb") == 0 &&
            message.startsWith(QLatin1String("could not connect to display")))
            watch.displayRefused = true;
        watch.held.emplace_back(type, qFormatLogMessage(type, context, message));
        return;
    }
    // Qt aborts once this returns: the program ends here instead.
    std::string line;
    if (watch.displayRefused && watch.noDisplay) {
        const char* display = std::getenv("DISPLAY");
        line = watch.noDisplay(display && *display ? display : nullptr);
    } else {
        for (const auto& [heldType, text] : watch.held)
            PassOn(heldType, text);
        line = message.simplified().toLocal8Bit().toStdString();
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(nullptr);
    ::_exit(1);
}

bool NamesPlatform(int argc, char** argv)
{
    // Qt takes the option with one dash or two.
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    return false;
}

}  // namespace

void CQtPlatform::ChooseWindowSystem(int argc, char** argv)
{
    if (!qEnvironmentVariableIsEmpty(kPlatformVariable) || NamesPlatform(argc, argv))
        return;
    g_bWasEmpty = qEnvironmentVariableIsSet(kPlatformVariable);
    qputenv(kPlatformVariable, kPreferredPlatforms);
    g_bChosen = true;
}

void CQtPlatform::EndWithoutWindowSystem(NoDisplayText noDisplay)
{
    Watch().noDisplay = noDisplay;
    Watch().previous = qInstallMessageHandler(&WatchWindowSystem);
}

void CQtPlatform::StartLoadingFonts()
{
    FontLoading().Start();
}

void CQtPlatform::Install()
{
    CWindowSystemWatch& watch = Watch();
    if (watch.noDisplay) {
        qInstallMessageHandler(watch.previous);
        for (const auto& [type, text] : watch.held)
            PassOn(type, text);
        watch = CWindowSystemWatch();
    }
    FontLoading().Wait();
    if (g_bChosen) {
        if (g_bWasEmpty)
            qputenv(kPlatformVariable, QByteArray());
        else
            qunsetenv(kPlatformVariable);
        g_bChosen = false;
    }
    // Without a screen (none attached yet) the metrics keep their default.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        CScreenMetrics::SetLogicalPixelsPerInchY(int(std::lround(screen->logicalDotsPerInchY())));
    CQtFontFactory::InstallSubstitutions();
}
