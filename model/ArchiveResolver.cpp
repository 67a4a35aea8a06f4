#include "model/ArchiveResolver.h"

#include "model/ResourceCatalog.h"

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
