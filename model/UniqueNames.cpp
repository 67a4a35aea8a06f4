/*
 * A hash set turns repeats away while a vector keeps first-come order; taking the names empties
 * both, but not the comparison count.
 */
#include "model/UniqueNames.h"

#include <utility>

CUniqueNames::CUniqueNames() : m_seen(0, std::hash<std::string>(), CountedEqual{&m_nComparisons}) {}

void CUniqueNames::Add(const std::string& name)
{
    if (m_seen.insert(name).second)
        m_names.push_back(name);
}

std::vector<std::string> CUniqueNames::TakeNames()
{
    m_seen.clear();
    return std::exchange(m_names, {});
}
