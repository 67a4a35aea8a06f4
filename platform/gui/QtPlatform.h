#pragma once

#include <string>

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

    // Called just before the QApplication is made. Qt aborts the program
    // when no window system can be reached; instead the program then ends
    // with status 1 and one line on standard error: noDisplay's text when
    // the X display could not be opened (display: DISPLAY's value, null
    // when it is not set), Qt's own otherwise. What Qt says while it looks
    // for the window system is held back until Install: a display that
    // cannot be opened is said once, in the program's words.
    using NoDisplayText = std::string (*)(const char* display);
    static void EndWithoutWindowSystem(NoDisplayText noDisplay);

    // Called before the QApplication is made by a program that draws text
    // soon after. fontconfig reads its configuration files and font caches
    // when the first font is looked up, which takes several milliseconds;
    // this reads them on a worker thread meanwhile, as Qt connects to the
    // window system. Install waits for it to be done.
    static void StartLoadingFonts();

    // Called once the QApplication exists. It ends the watch begun by
    // EndWithoutWindowSystem, passing on what Qt said meanwhile; takes back
    // the choice made above from the environment, so that the programs a
    // console starts get the environment as the user left it; and waits for
    // the fonts that StartLoadingFonts began to load.
    static void Install();

    // What ChooseWindowSystem asks Qt for.
    static constexpr const char* kPreferredPlatforms = "xcb;wayland";
};
