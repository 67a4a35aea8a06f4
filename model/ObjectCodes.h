#pragma once

#include <cstdint>

// The kind of a screen object: the first field of its record in a file.
enum ObjectType : std::int32_t {
    kTextObject = 0,
    kLinkObject = 1,
    kImageObject = 5,
};

// What a link does when clicked.
enum LinkCommand : std::int32_t {
    kQuit = 0,
    kJumpToFrame = 1,
    kWebHyperlink = 2,
    kOpenDocument = 3,
    kLaunchApplication = 4,
    kExploreFolder = 5,
};

// What becomes of the console window while a started program runs; any
// other stored value behaves as kActionNothing.
enum ConsoleAction : std::int32_t {
    kActionHide = 0,
    kActionDisable = 1,
    kActionExit = 2,
    kActionNothing = 3,
};

// The pointer shown over a link.
enum LinkCursor : std::int32_t {
    kCursorArrow = 0,
    kCursorHand = 1,
    kCursorHelp = 2,
    kCursorCrosshair = 3,
    kCursorIBeam = 4,
};
