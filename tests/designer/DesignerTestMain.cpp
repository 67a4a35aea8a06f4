// Runs the designer's widget tests inside a Qt application (offscreen),
// with a configuration (and cache) folder of their own.

#include "tests/support/EnvironmentCheck.h"
#include "platform/gui/QtPlatform.h"
#include "tests/support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The designer's settings must never touch the user's own.
    const CTempDir config;
    const std::string pattern = config.Path().string();
    qputenv("XDG_CONFIG_HOME", pattern.c_str());
    qputenv("XDG_CACHE_HOME", (pattern + "/cache").c_str());  // the builds' prepared libraries too
    qputenv("XDG_DATA_HOME", (pattern + "/data").c_str());    // the recovery copies, the sample project
    int status = 0;
    {
        QApplication app(argc, argv);
        CQtPlatform::Install();
        ::testing::InitGoogleTest(&argc, argv);
        const CEnvironmentCheck& environment = CEnvironmentCheck::Install();
        status = environment.Status(RUN_ALL_TESTS());
    }
    return status;
}
