#include "ResourceResolver.h"

#include "ResourceCatalog.h"

CResourceResolver::~CResourceResolver() = default;

const CDib* CLoadingResolver::Resolve(std::string& name)
{
    const CDib* dib = m_catalog.FindOrLoad(name);
    std::string restored;
    if (!dib && m_recovery && m_recovery(name, restored)) {
        name = restored;
        dib = m_catalog.FindOrLoad(name);
    }
    if (dib)
        m_catalog.AddRef(name);
    return dib;
}

void CLoadingResolver::Release(const std::string& name)
{
    m_catalog.Release(name);
}

const CDib* CLoadingResolver::Find(const std::string& name) const
{
    return m_catalog.Find(name);
}

const CDib* CArchiveResolver::Resolve(std::string& name)
{
    return m_catalog.FindCounted(name);
}

void CArchiveResolver::Release(const std::string& name)
{
    m_catalog.Release(name);
}

const CDib* CArchiveResolver::Find(const std::string& name) const
{
    return m_catalog.Find(name);
}
