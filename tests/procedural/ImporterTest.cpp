// Files primgen writes, read by an independent importer: the command-line tool of the assimp library
// (Debian's assimp-utils, which scripts/bootstrap installs). For every generator and every format written
// with --clean, the importer's raw read finds the written vertex and face counts, and its usual read (with
// its checks for degenerate faces) finds the same faces, all of them triangles. Skipped when the tool is
// not installed.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "apps/primgen/PrimgenCommand.h"
#include "procedural/GeneratorCatalog.h"
#include "procedural/MeshSurvey.h"

namespace {

namespace fs = std::filesystem;

bool HaveImporter() {
    return std::system("command -v assimp > /dev/null 2>&1") == 0;
}

struct ImportInfo {
    long vertices = -1, faces = -1;
    std::string primitiveTypes;
    std::string output;  // the tool's whole report, for failure messages
};

ImportInfo Import(const fs::path& file, bool raw) {
    ImportInfo info;
    const std::string command = "assimp info '" + file.string() + "'" + (raw ? " -r" : "") + " 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return info;
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) info.output.append(buffer, n);
    ::pclose(pipe);
    std::istringstream lines(info.output);
    for (std::string line; std::getline(lines, line);) {
        auto value = [&](const std::string& key) {
            const std::string rest = line.substr(key.size());
            return rest.substr(rest.find_first_not_of(' '));
        };
        if (line.starts_with("Vertices:")) info.vertices = std::stol(value("Vertices:"));
        if (line.starts_with("Faces:")) info.faces = std::stol(value("Faces:"));
        if (line.starts_with("Primitive Types:")) info.primitiveTypes = value("Primitive Types:");
    }
    return info;
}

int Primgen(std::vector<std::string> args) {
    args.insert(args.begin(), "primgen");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    return RunPrimgen(static_cast<int>(argv.size()), argv.data(), out, err);
}

class ImporterTest : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        if (!HaveImporter())
            GTEST_SKIP() << "assimp is not installed (scripts/bootstrap installs assimp-utils)";
        folder_ =
            fs::temp_directory_path() / ("primgen-import-" + std::to_string(::getpid()) + "-" + GetParam());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        if (!folder_.empty()) fs::remove_all(folder_);
    }
    fs::path folder_;
};

TEST_P(ImporterTest, ReadsEveryFormatWithTheWrittenCountsAndOnlyTriangles) {
    const procedural::GeneratorInfo& g = *procedural::GeneratorCatalog::Find(GetParam());
    const engine::Mesh written = procedural::WithoutZeroAreaTriangles(g.build(g.Defaults()));
    const long triangles = written.TriangleCount();
    const struct {
        const char* extension;
        long rawVertices;  // indexed formats keep their vertices; OBJ and STL come in one per face corner
    } formats[] = {{"obj", 3 * triangles},
                   {"ply", written.VertexCount()},
                   {"glb", written.VertexCount()},
                   {"gltf", written.VertexCount()},
                   {"stl", 3 * triangles}};
    for (const auto& f : formats) {
        const fs::path file = folder_ / (GetParam() + "." + f.extension);
        SCOPED_TRACE(file.filename().string());
        ASSERT_EQ(Primgen({GetParam(), "--clean", "-o", file.string()}), 0);
        const ImportInfo raw = Import(file, true);
        EXPECT_EQ(raw.vertices, f.rawVertices) << raw.output;
        EXPECT_EQ(raw.faces, triangles) << raw.output;
        const ImportInfo usual = Import(file, false);
        EXPECT_EQ(usual.faces, triangles) << usual.output;
        EXPECT_EQ(usual.primitiveTypes, "triangles") << usual.output;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryGenerator, ImporterTest, testing::ValuesIn([] {
                             std::vector<std::string> names;
                             for (const auto& g : procedural::GeneratorCatalog::All())
                                 names.emplace_back(g.name);
                             return names;
                         }()),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

// Without --clean the default cone keeps its apex row, which the importer reports as lines: the check
// above is one that a file with zero-area triangles fails.
TEST(ImporterCheck, SeesTheZeroAreaTrianglesThatCleanLeavesOut) {
    if (!HaveImporter()) GTEST_SKIP() << "assimp is not installed (scripts/bootstrap installs assimp-utils)";
    const fs::path file =
        fs::temp_directory_path() / ("primgen-import-" + std::to_string(::getpid()) + "-cone.ply");
    ASSERT_EQ(Primgen({"cone", "-o", file.string()}), 0);
    const ImportInfo usual = Import(file, false);
    fs::remove(file);
    EXPECT_EQ(usual.primitiveTypes, "linestriangles") << usual.output;
}

}  // namespace
