#include "QtPlatform.h"

#include "QtFontFactory.h"
#include "ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstring>
#include <thread>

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

void CQtPlatform::StartLoadingFonts()
{
    FontLoading().Start();
}

void CQtPlatform::Install()
{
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
