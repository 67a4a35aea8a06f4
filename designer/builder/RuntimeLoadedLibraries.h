#pragma once

#include <span>
#include <string_view>

namespace designer {

// A library the player loads with dlopen() when it first needs it instead
// of linking it, so ldd of the player does not list it: a console carries
// it, and what it needs, all the same.
struct RuntimeLoadedLibrary {
    std::string_view fileName;  // as the player asks the loader for it
    std::string_view reason;
};

// The list, with the reason for each entry, is in RuntimeLoadedLibraries.cpp.
std::span<const RuntimeLoadedLibrary> RuntimeLoadedLibraries();

}  // namespace designer
