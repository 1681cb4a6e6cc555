#include "engine/render/MaterialBuckets.h"

namespace engine {

void MaterialBuckets::Begin() {
    for (size_t i = 0; i < used_; ++i) buckets_[i].indices.clear();
    used_ = 0;
    last_ = 0;
}

std::vector<uint32_t>& MaterialBuckets::IndicesFor(const Material* material) {
    // Consecutive requests usually name the same material.
    if (last_ < used_ && buckets_[last_].material == material) return buckets_[last_].indices;
    for (size_t i = 0; i < used_; ++i) {
        if (buckets_[i].material == material) {
            last_ = i;
            return buckets_[i].indices;
        }
    }
    if (used_ == buckets_.size()) buckets_.emplace_back();
    buckets_[used_].material = material;
    last_ = used_++;
    return buckets_[last_].indices;
}

void MaterialBuckets::Finish(std::vector<uint32_t>& indices, std::vector<DrawBatch>& batches) {
    indices.clear();
    batches.clear();
    for (int blended = 0; blended < 2; ++blended) {
        for (size_t i = 0; i < used_; ++i) {
            const Bucket& b = buckets_[i];
            if (b.indices.empty() || b.material->IsBlended() != (blended == 1)) continue;
            batches.push_back(
                {b.material, static_cast<uint32_t>(indices.size()), static_cast<uint32_t>(b.indices.size())});
            indices.insert(indices.end(), b.indices.begin(), b.indices.end());
        }
    }
}

}  // namespace engine
