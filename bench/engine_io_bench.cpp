// Cost of the JSON record layer against hand-written code on the JSON library doing the same work, for
// the largest file the game keeps (eight gun records of ten fields), and the cost of a crash-safe
// write against a plain truncating write, and what a save costs the calling thread now that the writing
// happens in the background (goal: under 50 us). Printed at the end of the run.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/FileWriter.h"
#include "engine/io/SafeFile.h"

namespace {

// The initial values matter when reading: BM_LibraryParse falls back to them for a missing key.
// IsNew is the only flag that starts true.
struct GunRecord {
    int32_t currentGunLevel = 0;
    int32_t maxGunLevel = 0;
    int32_t priceToUpgrade = 0;
    int32_t gunIndex = 0;
    float damageAmount = 0.0f;
    float FireRateTimePerSecond = 0.0f;
    int32_t ammoCapacity = 0;
    bool isMaxLevel = false;
    bool IsNew = true;
    bool IsLocked = false;
    // Pairs each JSON key with a member pointer. The same keys are spelled out again in ByHand and
    // BM_LibraryParse, so a new field must go into all three, or the two sides of a ratio do
    // different work.
    static constexpr auto Fields() {
        using R = GunRecord;
        return engine::FieldTable(
            engine::Field("currentGunLevel", &R::currentGunLevel),
            engine::Field("maxGunLevel", &R::maxGunLevel),
            engine::Field("priceToUpgrade", &R::priceToUpgrade), engine::Field("gunIndex", &R::gunIndex),
            engine::Field("damageAmount", &R::damageAmount),
            engine::Field("FireRateTimePerSecond", &R::FireRateTimePerSecond),
            engine::Field("ammoCapacity", &R::ammoCapacity), engine::Field("isMaxLevel", &R::isMaxLevel),
            engine::Field("IsNew", &R::IsNew), engine::Field("IsLocked", &R::IsLocked));
    }
};

// The root of the document: one key holding an array, whose elements are described by GunRecord's
// own table.
struct GunFile {
    std::vector<GunRecord> guns;
    static constexpr auto Fields() { return engine::FieldTable(engine::Field("guns", &GunFile::guns)); }
};

// Values depend only on the index, so every benchmark works on the same document. For i = 2 the
// record has price 300, damage about 1.7, fire rate about 0.36, capacity 32 and is unlocked; i = 3
// is the first locked one. isMaxLevel keeps its default, false.
GunFile Sample() {
    GunFile file;
    for (int i = 0; i < 8; ++i) {
        GunRecord gun;
        gun.currentGunLevel = i;
        gun.maxGunLevel = 10;
        gun.priceToUpgrade = 100 * (i + 1);
        gun.gunIndex = i;
        gun.damageAmount = 1.5f + 0.1f * static_cast<float>(i);
        gun.FireRateTimePerSecond = 0.12f * static_cast<float>(i + 1);
        gun.ammoCapacity = 30 + i;
        gun.IsNew = false;
        gun.IsLocked = i > 2;
        file.guns.push_back(gun);
    }
    return file;
}

// The same document built and read field by field with the library, as code without a field table would.
nlohmann::ordered_json ByHand(const GunFile& file) {
    // Starts as an explicit array, since a default-constructed value is null and would be dumped
    // as null if there were no guns.
    nlohmann::ordered_json guns = nlohmann::ordered_json::array();
    for (const GunRecord& g : file.guns) {
        // The library turns a list of string-and-value pairs into an object, and ordered_json
        // keeps the keys in the order written here.
        guns.push_back({{"currentGunLevel", g.currentGunLevel},
                        {"maxGunLevel", g.maxGunLevel},
                        {"priceToUpgrade", g.priceToUpgrade},
                        {"gunIndex", g.gunIndex},
                        {"damageAmount", g.damageAmount},
                        {"FireRateTimePerSecond", g.FireRateTimePerSecond},
                        {"ammoCapacity", g.ammoCapacity},
                        {"isMaxLevel", g.isMaxLevel},
                        {"IsNew", g.IsNew},
                        {"IsLocked", g.IsLocked}});
    }
    // The outer braces hold a single pair, so the result is an object with one key. Moving the
    // array avoids copying the eight records into it.
    return {{"guns", std::move(guns)}};
}

void BM_ToJson(benchmark::State& state) {
    const GunFile file = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(engine::ToJson(file));
}

// Building the tree is timed together with dump(), because ToJson also starts from the plain
// record.
void BM_LibraryDump(benchmark::State& state) {
    const GunFile file = Sample();
    for (auto _ : state) benchmark::DoNotOptimize(ByHand(file).dump());
}

void BM_FromJson(benchmark::State& state) {
    // Both reading benchmarks parse text made by engine::ToJson, so they get identical bytes.
    const std::string text = engine::ToJson(Sample());
    for (auto _ : state) {
        // A fresh file for each pass, so no records carry over and the growth of the vector is
        // counted, as it is in BM_LibraryParse.
        GunFile file;
        benchmark::DoNotOptimize(engine::FromJson(text, file));
        benchmark::DoNotOptimize(file);
    }
}

void BM_LibraryParse(benchmark::State& state) {
    const std::string text = engine::ToJson(Sample());
    for (auto _ : state) {
        GunFile file;
        const auto json = nlohmann::ordered_json::parse(text);
        // at() throws if the key is absent, while value() below returns its second argument, so a
        // record without IsNew would keep true. ordered_json searches its keys one after another,
        // so later fields take longer to find.
        for (const auto& g : json.at("guns")) {
            GunRecord gun;
            gun.currentGunLevel = g.value("currentGunLevel", gun.currentGunLevel);
            gun.maxGunLevel = g.value("maxGunLevel", gun.maxGunLevel);
            gun.priceToUpgrade = g.value("priceToUpgrade", gun.priceToUpgrade);
            gun.gunIndex = g.value("gunIndex", gun.gunIndex);
            gun.damageAmount = g.value("damageAmount", gun.damageAmount);
            gun.FireRateTimePerSecond = g.value("FireRateTimePerSecond", gun.FireRateTimePerSecond);
            gun.ammoCapacity = g.value("ammoCapacity", gun.ammoCapacity);
            gun.isMaxLevel = g.value("isMaxLevel", gun.isMaxLevel);
            gun.IsNew = g.value("IsNew", gun.IsNew);
            gun.IsLocked = g.value("IsLocked", gun.IsLocked);
            file.guns.push_back(gun);
        }
        benchmark::DoNotOptimize(file);
    }
}

std::filesystem::path BenchFolder() {
    // The static runs the lambda once, on the first call, and every later call returns the same
    // path. mkdtemp replaces the six X characters in place, which is why the pattern is a
    // modifiable string.
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "deadstop-io-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return std::filesystem::temp_directory_path();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

void BM_SafeWrite(benchmark::State& state) {
    const std::string text = engine::ToJson(Sample());
    // Resolved before the loop, so creating the folder is not timed. From the second pass on, the
    // write replaces an existing file.
    const auto path = BenchFolder() / "GunsLevel.json";
    for (auto _ : state) {
        if (!engine::SafeFile::WriteText(path, text)) state.SkipWithError("write failed");
    }
}

// What a save costs the game's thread: the record to text, then handing it to the background writer.
void BM_SaveCall(benchmark::State& state) {
    const auto path = BenchFolder() / "Saved.json";
    const auto record = Sample();
    // Conversion to text stays inside the loop because the calling thread pays for it on each
    // save.
    for (auto _ : state) engine::FileWriter::Save(path, engine::ToJson(record));
    // Called after the loop, so its time is not part of the save call. A result that isn't empty
    // marks the benchmark as failed.
    if (!engine::FileWriter::Flush().empty()) state.SkipWithError("a background write failed");
}

// Opening, truncating, writing and closing are all timed, since the stream is destroyed at the end
// of each pass. Closing hands the bytes to the operating system but does not force them onto the
// disk.
void BM_PlainWrite(benchmark::State& state) {
    const std::string text = engine::ToJson(Sample());
    const auto path = BenchFolder() / "Plain.json";
    for (auto _ : state) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
}

// Benchmarks run in the order they are registered here, under the function names that main's table
// uses.
BENCHMARK(BM_ToJson);
BENCHMARK(BM_LibraryDump);
BENCHMARK(BM_FromJson);
BENCHMARK(BM_LibraryParse);
BENCHMARK(BM_SafeWrite);
BENCHMARK(BM_SaveCall);
BENCHMARK(BM_PlainWrite);

}  // namespace

int main(int argc, char** argv) {
    bench::Initialize(&argc, argv);
    // BM_SafeWrite appears in two roles: measured against the plain write, and as the baseline for
    // the save call. The separate limit is in nanoseconds: 50e3 is the 50 us goal.
    bench::RatioReporter reporter({{"BM_ToJson", "BM_LibraryDump", 1.5},
                                   {"BM_FromJson", "BM_LibraryParse", 1.5},
                                   {"BM_SafeWrite", "BM_PlainWrite", 0},
                                   {"BM_SaveCall", "BM_SafeWrite", 0}},
                                  {{"BM_SaveCall", 50e3, "a save call on the game's thread"}});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(BenchFolder(), ignored);
    return 0;
}
