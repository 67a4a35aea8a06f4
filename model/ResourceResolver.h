#pragma once

#include <optional>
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
    // While a console is read: the archive of its last build, as its
    // settings name it, noted before any of its bitmaps is resolved;
    // nothing once the read has ended. A resolver that recovers missing
    // files offers that archive; the others ignore it.
    virtual void NoteArchive(const std::optional<std::string>& archivePath);
};
