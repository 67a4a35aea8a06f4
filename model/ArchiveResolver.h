#pragma once

#include "model/ResourceResolver.h"

#include <string>

class CResourceCatalog;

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
