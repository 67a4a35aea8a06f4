#include "model/LoadingResolver.h"

#include "model/ResourceCatalog.h"

#include <algorithm>

const CDib* CLoadingResolver::Resolve(std::string& name)
{
    // Most names of a project are met again: one lookup finds and counts.
    if (const CDib* dib = m_catalog.FindCounted(name)) {
        m_lastFailure.reset();
        return dib;
    }
    std::optional<Failure> why;
    const CDib* dib = m_catalog.FindOrLoad(name, &why);
    std::string restored;
    if (!dib && m_recovery && m_recovery(name, restored)) {
        name = restored;
        dib = m_catalog.FindOrLoad(name);
    }
    if (dib) {
        m_catalog.AddRef(name);
        m_lastFailure.reset();
    } else {
        m_lastFailure = std::move(why);
        if (std::find(m_failedNames.begin(), m_failedNames.end(), name) == m_failedNames.end())
            m_failedNames.push_back(name);
    }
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
