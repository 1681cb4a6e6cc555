/*
 * Lends every caller the same generator, built on first use.
 */
#include "engine/math/Random.h"

namespace engine {

Rng& Random::Generator() {
    static Rng generator{0};
    return generator;
}

}  // namespace engine
