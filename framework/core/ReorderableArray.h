#pragma once
// A list the settings editor can reorder; at run time a thin wrapper over std::vector with the usual
// list operations. Insert, RemoveAt and CopyTo check their indices: a bad index is logged and changes
// nothing. The indexer, like std::vector's, does not check.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/Debug.h"

namespace Vardex {

template <class T>
class ReorderableArray {
public:
    using ListType = std::vector<T>;

    ReorderableArray() = default;
    // length: the initial capacity.
    explicit ReorderableArray(int length) {
        if (length > 0) m_List.reserve(static_cast<std::size_t>(length));
    }

    ListType& List() noexcept { return m_List; }
    const ListType& List() const noexcept { return m_List; }

    typename ListType::reference operator[](int index) { return m_List[static_cast<std::size_t>(index)]; }
    typename ListType::const_reference operator[](int index) const {
        return m_List[static_cast<std::size_t>(index)];
    }

    int Length() const noexcept { return static_cast<int>(m_List.size()); }
    int Count() const noexcept { return static_cast<int>(m_List.size()); }
    bool IsReadOnly() const noexcept { return false; }

    bool Contains(const T& item) const {
        return std::find(m_List.begin(), m_List.end(), item) != m_List.end();
    }
    // The first index of item, or -1.
    int IndexOf(const T& item) const {
        auto it = std::find(m_List.begin(), m_List.end(), item);
        return it == m_List.end() ? -1 : static_cast<int>(it - m_List.begin());
    }

    // index in [0, Count].
    void Insert(int index, const T& item) {
        if (index < 0 || index > Count()) return BadIndex();
        m_List.insert(m_List.begin() + index, item);
    }
    void RemoveAt(int index) {
        if (index < 0 || index >= Count()) return BadIndex();
        m_List.erase(m_List.begin() + index);
    }
    void Add(const T& item) { m_List.push_back(item); }
    void Clear() noexcept { m_List.clear(); }
    // Removes the first element equal to item; false if there is none.
    bool Remove(const T& item) {
        auto it = std::find(m_List.begin(), m_List.end(), item);
        if (it == m_List.end()) return false;
        m_List.erase(it);
        return true;
    }

    // Copies the elements into array from arrayIndex on; the array must have room for all of them.
    void CopyTo(std::vector<T>& array, int arrayIndex) const {
        if (arrayIndex < 0 || static_cast<std::size_t>(arrayIndex) + m_List.size() > array.size())
            return BadIndex();
        std::copy(m_List.begin(), m_List.end(), array.begin() + arrayIndex);
    }

    ListType ToArray() const { return m_List; }
    // A new plain list with the same elements.
    ListType Clone() const { return m_List; }

    auto begin() noexcept { return m_List.begin(); }
    auto end() noexcept { return m_List.end(); }
    auto begin() const noexcept { return m_List.begin(); }
    auto end() const noexcept { return m_List.end(); }

private:
    static void BadIndex() { engine::Debug::LogError("[ReorderableArray] - The index is out of range."); }

    ListType m_List;
};

}  // namespace Vardex
