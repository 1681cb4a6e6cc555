// The primgen command, run in-process: files it writes are accepted by strict OBJ and PLY readers and hold
// the generator's mesh; every generator runs with its defaults; --stats and --list report; bad settings,
// bad names and unwritable files fail with a message and a non-zero exit code, writing nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "MeshFileReader.h"
#include "apps/primgen/PrimgenCommand.h"
#include "engine/io/SafeFile.h"
#include "procedural/GeneratorCatalog.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int code;
    std::string out, err;
};

Result RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), "primgen");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = RunPrimgen(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

class PrimgenTest : public testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("primgen-test-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    engine::Mesh ReadBack(const std::string& path) const {
        const auto bytes = engine::SafeFile::ReadText(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes) return {};
        std::string error;
        const auto file = fs::path(path).extension() == ".ply" ? meshfile::ReadPly(*bytes, &error)
                                                               : meshfile::ReadObj(*bytes, &error);
        EXPECT_TRUE(file.has_value()) << path << ": " << error;
        return file ? meshfile::ToEngineMesh(*file) : engine::Mesh{};
    }

    fs::path folder_;
};

TEST_F(PrimgenTest, WritesTheTorusOfTheExampleCommand) {
    const std::string path = Path("torus.obj");
    const Result r = RunTool({"torus", "--radius", "1", "--tube", "0.25", "--segments", "48", "-o", path});
    ASSERT_EQ(r.code, 0) << r.err;
    const engine::Mesh mesh = ReadBack(path);
    EXPECT_EQ(mesh.VertexCount(), 49 * 49);
    EXPECT_EQ(mesh.TriangleCount(), 2 * 48 * 48);
    // Every vertex lies on the 0.25 tube around the unit ring.
    for (const engine::Vector3& p : mesh.vertices) {
        const float ring = std::hypot(p.x, p.y);
        ASSERT_NEAR(std::hypot(ring - 1, p.z), 0.25f, 1e-5f);
    }
}

TEST_F(PrimgenTest, EveryGeneratorWritesItsDefaultMeshAsObjAndPly) {
    for (const procedural::GeneratorInfo& g : procedural::GeneratorCatalog::All()) {
        const engine::Mesh expected = g.build(g.Defaults());
        for (const char* extension : {".obj", ".ply"}) {
            SCOPED_TRACE(std::string(g.name) + extension);
            const std::string path = Path(std::string(g.name) + extension);
            const Result r = RunTool({std::string(g.name), "-o", path});
            ASSERT_EQ(r.code, 0) << r.err;
            const engine::Mesh mesh = ReadBack(path);
            EXPECT_EQ(mesh.vertices, expected.vertices);
            EXPECT_EQ(mesh.triangles, expected.triangles);
            EXPECT_EQ(mesh.uv, expected.uv);
            EXPECT_EQ(mesh.normals, expected.normals);
        }
    }
}

TEST_F(PrimgenTest, FlatFormatAndSettingFlagsReachTheBuilder) {
    const std::string path = Path("flat-sphere.mesh");
    const Result r = RunTool({"sphere", "--flat", "--widthSegments", "8", "--heightSegments", "4", "--format",
                              "ply", "-o", path, "--phiLength", "1.5"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string error;
    const auto file = meshfile::ReadPly(*engine::SafeFile::ReadText(path), &error);
    ASSERT_TRUE(file.has_value()) << error;
    EXPECT_EQ(file->positions.size(), 3u * (2 * 8 * 4 - 8 - 8));
}

TEST_F(PrimgenTest, StatsReportCountsAndBounds) {
    const Result r = RunTool({"torus", "--stats"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("torus: 561 vertices, 1024 triangles"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("min (-1.2, -1.2, -0.2), max (1.2, 1.2, 0.2), size (2.4, 2.4, 0.4)"),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(PrimgenTest, ListShowsEveryGeneratorAndSettingWithItsDefault) {
    const Result r = RunTool({"--list"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const procedural::GeneratorInfo& g : procedural::GeneratorCatalog::All()) {
        EXPECT_NE(r.out.find(std::string(g.name) + " (" + std::string(g.component) + ")"), std::string::npos);
        for (const procedural::SettingInfo& s : g.settings)
            EXPECT_NE(r.out.find("--" + std::string(s.name)), std::string::npos) << g.name << " " << s.name;
    }
    EXPECT_NE(r.out.find("--tubeRadius,--tube"), std::string::npos);
    EXPECT_NE(r.out.find("default 0.45"), std::string::npos);  // the chair's width, printed as a float
    const Result one = RunTool({"chair", "--list"});
    EXPECT_NE(one.out.find("chair (ChairGenerator)"), std::string::npos);
    EXPECT_EQ(one.out.find("torus"), std::string::npos);
}

TEST_F(PrimgenTest, BadSettingsAndCommandsFailWithAMessageAndWriteNothing) {
    const struct {
        std::vector<std::string> args;
        const char* message;  // a part of the error text; nullptr: any
    } cases[] = {
        {{"box", "--widthSegments", "0"}, "--widthSegments must be at least 1 (got 0)"},
        {{"box", "--width", "-1"}, "--width must be greater than 0 (got -1)"},
        {{"box", "--width", "abc"}, nullptr},
        {{"cone", "--radialSegments", "2"}, "--radialSegments must be at least 3"},
        {{"cone", "--radialSegments", "2.5"}, nullptr},
        {{"sphere", "--radius", "nan"}, "--radius must be a finite number"},
        {{"sphere", "--radius", "1e39"}, "--radius must be a finite number"},
        {{"sphere", "--thetaLength", "-0.5"}, "--thetaLength must be at least 0"},
        {{"torus", "--segments", "1"}, "--radialSegments must be at least 2"},
        {{"torus", "--tube", "0"}, "--tubeRadius must be at least 0.01"},
        {{"torusknot", "--radialSegments", "100000"}, "--radialSegments must be at most 1000"},
        {{"icosphere", "--details", "6"}, "--details must be at most 5"},
        {{"stairs", "--stepWidth", "2"}, "no step fits"},
        {{"stairs", "--width", "25", "--stepWidth", "0.001"}, "at most 1000 steps"},
        {{"teapot"}, nullptr},
        {{}, "name a generator"},
        {{"box"}, "nothing to do"},
        {{"box", "-o", "box.stl"}, "cannot tell the file format"},
        {{"box", "--format", "stl", "-o", "box.stl"}, nullptr},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        for (std::string& a : args)
            if (a == "box.stl") a = Path(a);
        if (args.size() >= 1 && args[0] != "box" && args[0] != "teapot") {
            args.push_back("-o");
            args.push_back(Path("out.obj"));
        }
        SCOPED_TRACE(testing::PrintToString(args));
        const Result r = RunTool(args);
        EXPECT_NE(r.code, 0);
        EXPECT_FALSE(r.err.empty());
        if (c.message) {
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        }
        EXPECT_TRUE(fs::is_empty(folder_));
    }
}

TEST_F(PrimgenTest, AFileThatCannotBeWrittenFailsWithTheReason) {
    const std::string path = Path("missing-folder/box.obj");
    const Result r = RunTool({"box", "-o", path});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
}

TEST_F(PrimgenTest, HelpListsTheSettingsOfAGenerator) {
    const Result r = RunTool({"torus", "--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--tubeRadius"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--segments"), std::string::npos) << r.out;
}

}  // namespace
