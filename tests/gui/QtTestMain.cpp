// Runs the widget tests inside a Qt application (offscreen in CI).

#include "tests/support/EnvironmentCheck.h"
#include "platform/gui/QtPlatform.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // Widget tests never need a display; also when run by hand.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    CQtPlatform::Install();  // as the programs do at start-up
    ::testing::InitGoogleTest(&argc, argv);
    const CEnvironmentCheck& environment = CEnvironmentCheck::Install();
    return environment.Status(RUN_ALL_TESTS());
}
