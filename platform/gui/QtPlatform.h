#pragma once

// The start-up both programs make around their QApplication: the choice of
// window system (and the font configuration's loading) before it exists,
// then, once it does, what the shared code needs to know of the window
// system (the screen's metrics) and the font substitutions that make the
// faces documents name resolve.
class CQtPlatform {
public:
    // Called before the QApplication is made. The programs place their own
    // windows and look for other programs' windows by title, which only X11
    // allows: on a Wayland desktop they run on XWayland (falling back to
    // Wayland where there is no X server), unless the user named a platform
    // with QT_QPA_PLATFORM or -platform, which wins.
    static void ChooseWindowSystem(int argc, char** argv);

    // Called before the QApplication is made by a program that draws text
    // soon after. fontconfig reads its configuration files and font caches
    // when the first font is looked up, which takes several milliseconds;
    // this reads them on a worker thread meanwhile, as Qt connects to the
    // window system. Install waits for it to be done.
    static void StartLoadingFonts();

    // Called once the QApplication exists. It also takes back the choice
    // made above from the environment, so that the programs a console starts
    // get the environment as the user left it, and waits for the fonts that
    // StartLoadingFonts began to load.
    static void Install();

    // What ChooseWindowSystem asks Qt for.
    static constexpr const char* kPreferredPlatforms = "xcb;wayland";
};
