// Cost of the maths wrappers against the GLM calls (or C library call) doing the same work,
// printed as ratios at the end of the run. Per-frame code rotates vectors and builds TRS
// matrices constantly, so those must cost what GLM costs.

#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "RatioReporter.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rng.h"
#include "engine/math/TextFormat.h"

namespace {

using namespace engine;

constexpr int kCount = 1024;

// Four parallel arrays: index i holds the same rotation and vector in engine and GLM form, so both
// sides of a ratio compute on equal inputs. Anything added to one form must be added to the other
// at the same index.
struct Data {
    std::vector<Quaternion> rotations;
    std::vector<Vector3> vectors;
    std::vector<glm::quat> glmRotations;
    std::vector<glm::vec3> glmVectors;
    Data() {
        // A fixed seed, so every run measures the same inputs.
        Rng rng(1);
        for (int i = 0; i < kCount; ++i) {
            rotations.push_back(rng.RotationUniform());
            vectors.push_back(rng.InsideUnitSphere() * 10.0f);
            glmRotations.push_back(rotations.back().ToGlm());
            glmVectors.push_back(vectors.back().ToGlm());
        }
    }
};

// Built on the first call. The benchmarks fetch the reference before their loops, which keeps the
// construction out of the timing.
const Data& Inputs() {
    static const Data data;
    return data;
}

void BM_RotateVector(benchmark::State& state) {
    const Data& d = Inputs();
    for (auto _ : state) {
        // Each product is consumed separately; otherwise the compiler could skip those whose
        // result is unused.
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(d.rotations[i] * d.vectors[i]);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_GlmRotateVector(benchmark::State& state) {
    const Data& d = Inputs();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) benchmark::DoNotOptimize(d.glmRotations[i] * d.glmVectors[i]);
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_Trs(benchmark::State& state) {
    const Data& d = Inputs();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            // The scale is the vector array read from the far end: i = 0 takes element 1023, i = 1
            // takes 1022. As kCount is even, position and scale never come from the same element.
            benchmark::DoNotOptimize(Matrix4x4::TRS(d.vectors[i], d.rotations[i], d.vectors[kCount - 1 - i]));
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_GlmTrs(benchmark::State& state) {
    const Data& d = Inputs();
    for (auto _ : state) {
        for (int i = 0; i < kCount; ++i) {
            // glm::scale multiplies on the right, so this is translation * rotation * scale: a
            // point is scaled first, then rotated, then moved.
            const glm::mat4 m = glm::scale(
                glm::translate(glm::mat4(1.0f), d.glmVectors[i]) * glm::mat4_cast(d.glmRotations[i]),
                d.glmVectors[kCount - 1 - i]);
            benchmark::DoNotOptimize(m);
        }
    }
    state.SetItemsProcessed(state.iterations() * kCount);
}

void BM_FormatFixed(benchmark::State& state) {
    float v = 0.345f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFixed(v, 2));
        // Changes the number on every pass: 0.345, 1.595, 2.845 and so on. BM_SnprintfFixed must
        // keep the same start and step to format the same values.
        v += 1.25f;
    }
}

void BM_SnprintfFixed(benchmark::State& state) {
    float v = 0.345f;
    char buf[64];
    for (auto _ : state) {
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(v));
        // Copies the text into a std::string, so the cost covers producing a string and not only
        // filling the buffer.
        benchmark::DoNotOptimize(std::string(buf));
        v += 1.25f;
    }
}

void BM_PerlinNoise(benchmark::State& state) {
    float x = 0.1f;
    for (auto _ : state) {
        benchmark::DoNotOptimize(Mathf::PerlinNoise(x, 0.37f));
        // With this step, five or six samples fall between one whole number and the next, so the
        // run keeps moving through new noise cells.
        x += 0.173f;
    }
}

BENCHMARK(BM_RotateVector);
BENCHMARK(BM_GlmRotateVector);
BENCHMARK(BM_Trs);
BENCHMARK(BM_GlmTrs);
BENCHMARK(BM_FormatFixed);
BENCHMARK(BM_SnprintfFixed);
BENCHMARK(BM_PerlinNoise);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    // BM_PerlinNoise has no row because it has no counterpart here; it is only timed on its own.
    bench::RatioReporter reporter({{"BM_RotateVector", "BM_GlmRotateVector", 1.2},
                                   {"BM_Trs", "BM_GlmTrs", 1.2},
                                   {"BM_FormatFixed", "BM_SnprintfFixed", 0}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
