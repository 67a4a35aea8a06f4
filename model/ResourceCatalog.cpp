/*
 * Keeps bitmaps in a map by name, each entry owning its bitmap and a count that starts at zero.
 * Find and FindOrLoad leave the count alone; FindCounted and AddRef raise it, and Release erases
 * the entry once it runs out. Returned pointers are borrowed and last only as long as the entry
 * keeps that bitmap.
 */
#include "model/ResourceCatalog.h"

#include "imaging/ConsolePalette.h"

const CDib* CResourceCatalog::Find(const std::string& name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? nullptr : it->second.m_pDib.get();
}

const CDib* CResourceCatalog::FindOrLoad(const std::string& name, std::optional<Failure>* why)
{
    if (why)
        why->reset();
    if (const CDib* dib = Find(name))
        return dib;
    if (name.empty()) {
        if (why)
            *why = failure::BitmapNotLoaded{name};
        return nullptr;
    }
    auto dib = std::make_unique<CDib>();
    if (!dib->LoadFromFile(name, why))
        return nullptr;
    dib->MapToPalette(&CConsolePalette::Console());
    // Taken before the move, which leaves dib null.
    const CDib* loaded = dib.get();
    Add(name, std::move(dib));
    return loaded;
}

void CResourceCatalog::Add(const std::string& name, std::unique_ptr<CDib> dib)
{
    // A present name keeps its count, but its old bitmap is destroyed, so pointers handed out
    // earlier go stale.
    CResourceEntry& entry = m_entries[name];
    entry.m_strName = name;
    entry.m_pDib = std::move(dib);
}

const CDib* CResourceCatalog::FindCounted(const std::string& name)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return nullptr;
    ++it->second.m_nRefs;
    return it->second.m_pDib.get();
}

void CResourceCatalog::AddRef(const std::string& name)
{
    const auto it = m_entries.find(name);
    if (it != m_entries.end())
        ++it->second.m_nRefs;
}

int CResourceCatalog::Release(const std::string& name)
{
    const auto it = m_entries.find(name);
    if (it == m_entries.end())
        return 0;
    const int left = --it->second.m_nRefs;
    // An entry never counted goes from 0 to -1 and is erased too.
    if (left <= 0) {
        // Erasing would invalidate a walk standing here, so it steps on first.
        if (m_walk == it)
            ++m_walk;
        m_entries.erase(it);
        return 0;
    }
    return left;
}

int CResourceCatalog::GetRefs(const std::string& name) const
{
    const auto it = m_entries.find(name);
    return it == m_entries.end() ? 0 : it->second.m_nRefs;
}

const std::string* CResourceCatalog::GetFirstName()
{
    m_walk = m_entries.begin();
    return GetNextName();
}

const std::string* CResourceCatalog::GetNextName()
{
    if (m_walk == m_entries.end())
        return nullptr;
    const std::string* name = &m_walk->first;
    ++m_walk;
    return name;
}
