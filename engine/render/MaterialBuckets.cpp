/*
 * Collects triangle indices into one list per combination of material, shadow flag and layer, then
 * joins the lists into draw ranges. A frame runs Begin(), then IndicesFor() with appends, then
 * Finish(). The first used_ buckets are live; any after them are empty spares with outdated keys.
 */
#include "engine/render/MaterialBuckets.h"

namespace engine {

void MaterialBuckets::Begin() {
    for (size_t i = 0; i < used_; ++i) buckets_[i].indices.clear();
    used_ = 0;
    last_ = 0;
}

std::vector<uint32_t>& MaterialBuckets::IndicesFor(const Material* material, bool receiveShadows, int layer) {
    const auto same = [&](const Bucket& b) {
        return b.material == material && b.receiveShadows == receiveShadows && b.layer == layer;
    };
    // Consecutive requests usually name the same material.
    if (last_ < used_ && same(buckets_[last_])) return buckets_[last_].indices;
    for (size_t i = 0; i < used_; ++i) {
        if (same(buckets_[i])) {
            last_ = i;
            return buckets_[i].indices;
        }
    }
    // Growing buckets_ can move the buckets, so a list reference from an earlier call must not be
    // kept across this one.
    if (used_ == buckets_.size()) buckets_.emplace_back();
    buckets_[used_].material = material;
    buckets_[used_].receiveShadows = receiveShadows;
    buckets_[used_].layer = layer;
    last_ = used_++;
    return buckets_[last_].indices;
}

void MaterialBuckets::Finish(std::vector<uint32_t>& indices, std::vector<DrawBatch>& batches) {
    indices.clear();
    batches.clear();
    for (int blended = 0; blended < 2; ++blended) {
        for (size_t i = 0; i < used_; ++i) {
            const Bucket& b = buckets_[i];
            const bool isBlended = b.material && b.material->IsBlended();
            if (b.indices.empty() || isBlended != (blended == 1)) continue;
            // The offset is read before the append: opaque A with 6 indices, blended B with 3 and
            // opaque C with 12 give A at 0, C at 6, B at 18.
            batches.push_back({b.material, b.receiveShadows, b.layer, static_cast<uint32_t>(indices.size()),
                               static_cast<uint32_t>(b.indices.size())});
            indices.insert(indices.end(), b.indices.begin(), b.indices.end());
        }
    }
}

}  // namespace engine
