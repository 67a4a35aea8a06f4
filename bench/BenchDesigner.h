#pragma once

#include "bench/BenchFolder.h"
#include "platform/core/MessageBox.h"
#include "platform/gui/QtFileDialogs.h"
#include "designer/shell/DesignerApp.h"
#include "designer/shell/MainFrame.h"

#include <QSize>

// The designer as the benchmarks run it, on Qt's offscreen platform: its
// main window shown at size with a project of frames of objectsPerFrame
// objects (CBenchConsole's) open. Every question is answered No; no file
// dialog is shown.
struct CBenchDesigner {
    CBenchDesigner(const char* folderName, int frames, int objectsPerFrame, QSize size);

    // Runs what has been posted, a few rounds, as an idle event loop would.
    static void Settle();

    class CNoBoxes : public CMessageBox {
    public:
        MessageAnswer Show(const std::string&, const std::string&, MessageButtons) override
        {
            return MessageAnswer::No;
        }
    };

    CNoBoxes boxes;
    CBenchFolder folder;
    CQtFileDialogs dialogs;
    designer::CDesignerApp app;
    designer::CMainFrame window;
};
