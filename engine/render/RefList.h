#pragma once
// A registry of components held as weak handles: destroyed entries read as null, are skipped and are
// swept out after the walk. Entries added during a walk are visited in the same walk.

#include <cstddef>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class T>
class RefList {
public:
    void Add(T* item) { items_.emplace_back(item); }
    void Clear() { items_.clear(); }
    size_t Size() const { return items_.size(); }

    template <class F>
    void ForEach(F&& f) {
        ++walking_;
        for (size_t i = 0; i < items_.size(); ++i) {
            if (T* p = items_[i].Get())
                f(*p);
            else
                stale_ = true;
        }
        if (--walking_ == 0 && stale_) {
            std::erase_if(items_, [](const Ref<T>& r) { return !r; });
            stale_ = false;
        }
    }

private:
    std::vector<Ref<T>> items_;
    int walking_ = 0;
    bool stale_ = false;
};

}  // namespace engine
