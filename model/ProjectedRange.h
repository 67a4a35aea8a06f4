#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

// What a range-for over a container shows of each element (an owning
// pointer's object, a map's key), taken by Project, a stateless function
// type so that the loop inlines: a view over the container itself, no
// copy. Made here rather than with <ranges>' adaptors, which the clang that
// builds the fuzz targets cannot compile over this standard library.
template <typename Iterator, typename Project>
class CProjectedRange {
public:
    class iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = std::remove_cvref_t<decltype(Project{}(*std::declval<Iterator>()))>;
        using reference = decltype(Project{}(*std::declval<Iterator>()));
        using pointer = void;

        iterator() = default;
        explicit iterator(Iterator at) : m_at(at) {}
        reference operator*() const { return Project{}(*m_at); }
        iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        iterator operator++(int) { return iterator(m_at++); }
        iterator& operator--()
        {
            --m_at;
            return *this;
        }
        iterator operator--(int) { return iterator(m_at--); }
        bool operator==(const iterator&) const = default;

    private:
        Iterator m_at{};
    };

    CProjectedRange(Iterator first, Iterator last) : m_first(first), m_last(last) {}

    iterator begin() const { return iterator(m_first); }
    iterator end() const { return iterator(m_last); }
    bool empty() const { return m_first == m_last; }
    std::size_t size() const { return std::size_t(std::distance(m_first, m_last)); }
    // Constant time over a vector's elements.
    decltype(auto) operator[](std::size_t index) const { return Project{}(*std::next(m_first, std::ptrdiff_t(index))); }
    decltype(auto) front() const { return Project{}(*m_first); }

private:
    Iterator m_first;
    Iterator m_last;
};
