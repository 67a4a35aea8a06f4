#pragma once

#include "tests/support/AddressSpaceLimit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

// One run of the real omtool: its exit status, what it printed, and that
// output read as a JSON object (empty when it is none).
struct ToolRun {
    int status;
    QJsonObject json;
    QString out;
    QString err;
};

// limitMemory: under a limit on its address space (AddressSpaceLimit.h).
inline ToolRun Omtool(const QStringList& args, bool limitMemory = false)
{
    QProcess p;
    if (limitMemory)
        p.setChildProcessModifier([] { address_space::LimitThisProcess(); });
    p.start(OMTOOL_PATH, args);
    EXPECT_TRUE(p.waitForFinished(30000));
    ToolRun r{p.exitCode(), {}, QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
    r.json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    return r;
}
