#pragma once

#include <functional>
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

// The designer's policy: files are loaded into the catalog; a file that
// does not load is offered to recovery, which returns the path of a
// restored file (or nothing).
class CLoadingResolver : public CResourceResolver {
public:
    using Recovery = std::function<bool(const std::string& name, std::string& restored)>;

    explicit CLoadingResolver(CResourceCatalog& catalog, Recovery recovery = {})
        : m_catalog(catalog), m_recovery(std::move(recovery))
    {
    }

    const CDib* Resolve(std::string& name) override;
    void Release(const std::string& name) override;
    const CDib* Find(const std::string& name) const override;

private:
    CResourceCatalog& m_catalog;
    Recovery m_recovery;
};

// The runtime's policy: names are looked up in the catalog the archive
// filled; nothing is loaded and nothing recovered.
class CArchiveResolver : public CResourceResolver {
public:
    explicit CArchiveResolver(CResourceCatalog& catalog) : m_catalog(catalog) {}

    const CDib* Resolve(std::string& name) override;
    void Release(const std::string& name) override;
    const CDib* Find(const std::string& name) const override;

private:
    CResourceCatalog& m_catalog;
};
