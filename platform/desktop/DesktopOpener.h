#pragma once

#include "platform/desktop/Process.h"

#include <chrono>
#include <optional>
#include <string>

// Opens documents, web addresses and folders with whatever the user's desktop
// opens them with, through its opener program (xdg-open, found on PATH),
// which gets the target as its one argument.
class CDesktopOpener {
public:
    // How long OpenAndWait waits for the opener's verdict by default.
    static constexpr std::chrono::milliseconds kPatience{10000};

    explicit CDesktopOpener(std::string opener = "xdg-open");

    // Starts the opener on target and returns at once; nullopt when the
    // target is empty or the opener cannot be started.
    std::optional<CProcess> Open(const std::string& target) const;

    // Opens target and waits for the opener's verdict: false when it cannot
    // be started or exits with a non-zero status (xdg-open: no such file, no
    // program for it, ...). An opener still running after patience counts as
    // a success and is left to run: xdg-open gives its verdict at once when
    // it fails, but on some desktops it runs the chosen program itself and
    // only ends with it.
    bool OpenAndWait(const std::string& target, std::chrono::milliseconds patience = kPatience) const;

    // Shows the folder in the desktop's file manager: false when it is
    // missing or not a folder (the opener is not started then), or as
    // OpenAndWait.
    bool ExploreFolder(const std::string& folder, std::chrono::milliseconds patience = kPatience) const;

private:
    std::string m_strOpener;
};
