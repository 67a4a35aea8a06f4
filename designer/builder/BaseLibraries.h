#pragma once

#include <string_view>

namespace designer {

// Whether a shared library (its file name, "libX11.so.6") belongs to the
// base of every Linux desktop, so that a console uses the machine's own
// copy instead of carrying one. The list and the reason for each entry
// are in BaseLibraries.cpp.
bool IsBaseLibrary(std::string_view fileName);

}  // namespace designer
