/*
 * Keeps resolver and name as a pair: while m_pResolver is set, one reference is owed to it under
 * m_strName. Resolve makes the pair, a move empties its source, and Reset ends it.
 */
#include "model/BitmapRef.h"

#include "model/ResourceResolver.h"

#include <utility>

CBitmapRef::CBitmapRef(CBitmapRef&& other) noexcept
    : m_pResolver(std::exchange(other.m_pResolver, nullptr)), m_strName(std::exchange(other.m_strName, {}))
{
}

CBitmapRef& CBitmapRef::operator=(CBitmapRef&& other) noexcept
{
    if (this != &other) {
        // Overwriting the pair first would lose the reference held here.
        Reset();
        m_pResolver = std::exchange(other.m_pResolver, nullptr);
        m_strName = std::exchange(other.m_strName, {});
    }
    return *this;
}

CBitmapRef CBitmapRef::Resolve(CResourceResolver& resolver, std::string name)
{
    if (name.empty() || !resolver.Resolve(name))
        return {};
    return CBitmapRef(resolver, std::move(name));
}

void CBitmapRef::Reset() noexcept
{
    // The pointer is cleared before the release, so a second Reset releases nothing.
    if (CResourceResolver* resolver = std::exchange(m_pResolver, nullptr))
        resolver->Release(m_strName);
    m_strName.clear();
}

const CDib* CBitmapRef::Get() const
{
    return m_pResolver ? m_pResolver->Find(m_strName) : nullptr;
}
