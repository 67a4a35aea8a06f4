#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_set>
#include <vector>

// Names in the order they were first added, each exact name once. Whether
// a name is there already is found by its hash, so adding costs the same
// however many names are held: a build may use tens of thousands of sounds.
class CUniqueNames {
public:
    CUniqueNames();
    CUniqueNames(const CUniqueNames&) = delete;
    CUniqueNames& operator=(const CUniqueNames&) = delete;

    void Add(const std::string& name);
    const std::vector<std::string>& Names() const { return m_names; }
    std::vector<std::string> TakeNames();
    // How often two names were compared, all adds together: the work done
    // to find names already there.
    std::uint64_t Comparisons() const { return m_nComparisons; }

private:
    struct CountedEqual {
        std::uint64_t* count;
        bool operator()(const std::string& a, const std::string& b) const
        {
            ++*count;
            return a == b;
        }
    };

    std::uint64_t m_nComparisons = 0;
    std::vector<std::string> m_names;
    std::unordered_set<std::string, std::hash<std::string>, CountedEqual> m_seen;
};
