#pragma once

// The start-up both programs make once their QApplication exists: it gives
// the shared code what it needs to know of the window system (the screen's
// metrics) and makes the fonts documents name resolve to compatible faces.
class CQtPlatform {
public:
    static void Install();
};
