// Mesh generation and export speed: triangles built per second for a level-6 icosphere and a 256 x 32
// torus knot, triangles surveyed per second (closedness, area, zero-area triangles: what --stats and
// --clean cost), and the bytes per second of the OBJ, PLY, glTF and STL writers against a memcpy of a
// buffer of the same size (the physical limit for putting that much vertex data into memory). The ratios
// are printed at the end of the run.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "procedural/IcoSphereSettings.h"
#include "procedural/MeshExport.h"
#include "procedural/MeshSurvey.h"
#include "procedural/TorusKnotSettings.h"

namespace {

// Built on the first call and kept until the program ends, so callers may hold the reference and
// every writer and survey run works on the same mesh. Fetch it before a timed loop, or the first
// benchmark to run would also pay for building it.
const engine::Mesh& ExportMesh() {
    static const engine::Mesh mesh = procedural::IcoSphereAtLevel(0.5f, 6, false);
    return mesh;
}

// Finds the size by really writing the mesh once into a throwaway string. That costs a full
// export, so it belongs outside timed loops.
std::size_t WrittenSize(procedural::MeshFileFormat format) {
    std::string out;
    procedural::WriteMesh(ExportMesh(), format, out);
    return out.size();
}

// The mesh is made and destroyed inside the loop, so the time holds its allocations and their
// release as well as the geometry.
void BM_IcoSphereLevel6(benchmark::State& state) {
    for (auto _ : state) {
        engine::Mesh mesh = procedural::IcoSphereAtLevel(0.5f, 6, false);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    // An icosahedron's 20 faces split in four at each level: 20 * 4^6 = 81920 triangles. The
    // figure is for one iteration, as the flag multiplies it by the iteration count before
    // dividing by time. It is written by hand and must follow any change of level.
    state.counters["triangles_per_second"] =
        benchmark::Counter(81920, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_IcoSphereLevel6)->Unit(benchmark::kMillisecond);

void BM_TorusKnot256x32(benchmark::State& state) {
    for (auto _ : state) {
        engine::Mesh mesh = procedural::TorusKnotGenerate({.tubularSegments = 256, .radialSegments = 32});
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    // Each of the 256 * 32 quads on the tube is two triangles, 16384 per iteration.
    state.counters["triangles_per_second"] =
        benchmark::Counter(2 * 256 * 32, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TorusKnot256x32)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state, procedural::MeshFileFormat format) {
    const engine::Mesh& mesh = ExportMesh();
    std::string out;
    for (auto _ : state) {
        out.clear();  // keeps its capacity: the steady state writes into memory it already has
        procedural::WriteMesh(mesh, format, out);
        benchmark::DoNotOptimize(out.data());
    }
    // The string was cleared before each write, so its size here is that of one file. The library
    // turns the total into the bytes_per_second counter that RatioReporter looks up.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(out.size()));
}
BENCHMARK_CAPTURE(BM_Write, Obj, procedural::MeshFileFormat::Obj)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, Ply, procedural::MeshFileFormat::Ply)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, Glb, procedural::MeshFileFormat::Glb)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Write, Stl, procedural::MeshFileFormat::Stl)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State& state, procedural::MeshFileFormat format) {
    const std::size_t size = WrittenSize(format);
    // Filling both buffers touches their pages before timing starts, so the loop measures copying
    // and not first-use page faults.
    std::vector<char> source(size, 'x'), target(size);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), size);
        benchmark::DoNotOptimize(target.data());
        // Makes the compiler assume the target is read, so it cannot drop the repeated copies as
        // dead stores.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(size));
}
BENCHMARK_CAPTURE(BM_Memcpy, ObjSize, procedural::MeshFileFormat::Obj)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, PlySize, procedural::MeshFileFormat::Ply)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, GlbSize, procedural::MeshFileFormat::Glb)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Memcpy, StlSize, procedural::MeshFileFormat::Stl)->Unit(benchmark::kMillisecond);

void BM_Survey(benchmark::State& state) {
    const engine::Mesh& mesh = ExportMesh();
    for (auto _ : state) benchmark::DoNotOptimize(procedural::SurveyMesh(mesh).openEdges);
    // Unlike the generators' flag, kIsRate only divides by time, so the iterations are multiplied
    // in here.
    state.counters["triangles_per_second"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * mesh.TriangleCount(), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Survey)->Unit(benchmark::kMillisecond);

// Prints the usual table, then each writer's bytes per second as a share of memcpy's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // With repetitions the library also reports aggregates such as mean and standard
            // deviation; keeping those would add false rates to the closing list. Of several
            // repetitions of one benchmark, the last stays in the map.
            if (run.run_type != Run::RT_Iteration) continue;
            if (auto it = run.counters.find("bytes_per_second"); it != run.counters.end())
                bytesPerSecond_[run.benchmark_name()] = it->second.value;
            if (auto it = run.counters.find("triangles_per_second"); it != run.counters.end())
                trianglesPerSecond_[run.benchmark_name()] = it->second.value;
        }
    }
    // Called after the last benchmark, when both halves of each ratio are in. The names must match
    // the registered ones exactly: adding Iterations or MinTime to a registration extends its
    // name, and its ratio line would silently disappear.
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, rate] : trianglesPerSecond_)
            std::printf("%-28s %8.1f M triangles/s\n", name.c_str(), rate / 1e6);
        Ratio("OBJ", "BM_Write/Obj", "BM_Memcpy/ObjSize", WrittenSize(procedural::MeshFileFormat::Obj));
        Ratio("PLY", "BM_Write/Ply", "BM_Memcpy/PlySize", WrittenSize(procedural::MeshFileFormat::Ply));
        Ratio("GLB", "BM_Write/Glb", "BM_Memcpy/GlbSize", WrittenSize(procedural::MeshFileFormat::Glb));
        Ratio("STL", "BM_Write/Stl", "BM_Memcpy/StlSize", WrittenSize(procedural::MeshFileFormat::Stl));
    }

private:
    void Ratio(const char* label, const std::string& writer, const std::string& copy, std::size_t bytes) {
        const auto w = bytesPerSecond_.find(writer), c = bytesPerSecond_.find(copy);
        // A run with --benchmark_filter may leave out either half; then there is no ratio to
        // print.
        if (w == bytesPerSecond_.end() || c == bytesPerSecond_.end()) return;
        // A writer at 2 GB/s beside a memcpy at 10 GB/s prints ratio 0.200; GB here means 1e9
        // bytes.
        std::printf("%s writer: %.2f GB/s, memcpy of the same %zu bytes: %.2f GB/s, ratio %.3f\n", label,
                    w->second / 1e9, bytes, c->second / 1e9, w->second / c->second);
    }
    std::map<std::string, double> bytesPerSecond_, trianglesPerSecond_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows from argv, so anything left is a mistake: stop
    // before measuring.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    // Takes the place of the default console reporter; the closing ratios are printed from inside
    // this call.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
