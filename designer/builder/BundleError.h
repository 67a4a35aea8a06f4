#pragma once

#include <stdexcept>

namespace designer {

// A console's libraries could not be found or carried: a library the
// program needs is missing on this machine, a tool failed, or a file could
// not be written. It does not leave the build: the builder tells it as a
// BuildFailure of its step, CDiscImage as a DiscImageNotWritten failure.
class CBundleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace designer
