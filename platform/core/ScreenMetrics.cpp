#include "platform/core/ScreenMetrics.h"

#include <atomic>

namespace {
std::atomic<int> g_pixelsPerInchY{96};
}

int CScreenMetrics::LogicalPixelsPerInchY()
{
    return g_pixelsPerInchY.load();
}

void CScreenMetrics::SetLogicalPixelsPerInchY(int pixelsPerInch)
{
    g_pixelsPerInchY.store(pixelsPerInch);
}
