#pragma once

#include <memory>
#include <optional>
#include <string>

// Which of the keyboard's lock lights are on.
struct LockState {
    bool capsLock = false;
    bool numLock = false;
    bool scrollLock = false;

    friend bool operator==(const LockState&, const LockState&) = default;
};

// Reads the keyboard's lock lights from the X server, for the status bar.
// It keeps a connection of its own, opened at construction, so that asking
// costs a round trip and no more.
//
// Use it from one thread at a time.
class CKeyboardLocks {
public:
    // Connects to the display DISPLAY names.
    CKeyboardLocks();
    // Connects to the named display (":0").
    explicit CKeyboardLocks(const std::string& displayName);
    ~CKeyboardLocks();
    CKeyboardLocks(const CKeyboardLocks&) = delete;
    CKeyboardLocks& operator=(const CKeyboardLocks&) = delete;

    // The lights as the server's keyboard extension shows them, found by
    // their names ("Caps Lock", "Num Lock", "Scroll Lock"). Where the
    // keyboard has no light of that name, Caps Lock and Num Lock are read
    // from the locked modifiers, and Scroll Lock, which has no core
    // modifier, is off. Nothing when there was no display to connect to or
    // the server has gone away since.
    std::optional<LockState> Query();

private:
    class CConnection;
    std::unique_ptr<CConnection> m_pConnection;
};
