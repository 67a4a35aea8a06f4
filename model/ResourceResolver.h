#pragma once

#include <string>

class CDib;
class CResourceCatalog;

// How the objects, backgrounds and settings of a console find their
// bitmaps: each program hands in its own policy. A resolved name holds one
// catalog reference until it is released.
class CResourceResolver {
public:
    virtual ~CResourceResolver();

    // Finds (or loads, or recovers) the bitmap for name and takes one
    // reference on it; null when there is none. Recovery may replace name
    // with the path of the restored file.
    virtual const CDib* Resolve(std::string& name) = 0;
    // Gives back the reference taken by Resolve.
    virtual void Release(const std::string& name) = 0;
    // The bitmap of a resolved name, for drawing; no reference.
    virtual const CDib* Find(const std::string& name) const = 0;
};
