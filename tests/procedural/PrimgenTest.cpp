// The primgen command, run in-process: files it writes are accepted by strict OBJ, PLY, glTF and STL
// readers and hold the generator's mesh; without --clean the files are byte for byte what they have always
// been; every generator runs with its defaults; --stats, --clean and --list do what they say; bad
// settings, meshes that overflow float, bad names and unwritable files fail with a message and a non-zero
// exit code, writing nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "MeshFileReader.h"
#include "apps/primgen/PrimgenCommand.h"
#include "engine/io/SafeFile.h"
#include "procedural/ConeSettings.h"
#include "procedural/GeneratorCatalog.h"
#include "procedural/MeshSurvey.h"

namespace {

namespace fs = std::filesystem;

// What one run of the command gave back: its return code and the text it sent to each stream. The
// streams are kept apart so that a test can demand an error message in err rather than in out.
struct Result {
    int code;
    std::string out, err;
};

// Calls RunPrimgen directly, with no child process. args is taken by value because the program
// name must go in front, as argv[0]. argv holds pointers into those strings, so args must not
// change once the loop has filled it.
Result RunTool(std::vector<std::string> args) {
    args.insert(args.begin(), "primgen");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    std::ostringstream out, err;
    const int code = RunPrimgen(static_cast<int>(argv.size()), argv.data(), out, err);
    return {code, out.str(), err.str()};
}

// Gives each test an empty folder of its own. Tests that claim nothing was written check that this
// folder is still empty, so output paths have to go through Path.
class PrimgenTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name together keep tests that run at the same time in
        // separate processes out of each other's folders.
        folder_ = fs::temp_directory_path() / ("primgen-test-" + std::to_string(::getpid()) + "-" +
                                               testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed never reached TearDown, and process ids are reused, so a folder of
        // this name may still hold old files.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    // googletest calls this after a failed ASSERT as well, so failing tests leave no folder
    // behind.
    void TearDown() override { fs::remove_all(folder_); }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    // Reads a written file and returns it in the engine's convention, ready to compare with a
    // generator's mesh. A failure is recorded with EXPECT, since ASSERT cannot be used in a
    // function that returns a value, and an empty mesh comes back.
    engine::Mesh ReadBack(const std::string& path) const {
        const auto bytes = engine::SafeFile::ReadText(path);
        EXPECT_TRUE(bytes.has_value()) << path;
        if (!bytes) return {};
        std::string error;
        const std::string extension = fs::path(path).extension().string();
        // The extension picks the reader, and one not named here is read as OBJ. STL files and
        // files with an unusual extension must therefore go to their reader directly, as the tests
        // below do.
        const auto file = extension == ".ply"    ? meshfile::ReadPly(*bytes, &error)
                          : extension == ".glb"  ? meshfile::ReadGlb(*bytes, &error)
                          : extension == ".gltf" ? meshfile::ReadGltf(*bytes, &error)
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
    // The one --segments value sets both directions. Each direction has one more vertex than it
    // has segments, 49 for 48, because the seam is stored twice. Each of the 48 x 48 quads gives
    // two triangles, 4608 in all.
    EXPECT_EQ(mesh.VertexCount(), 49 * 49);
    EXPECT_EQ(mesh.TriangleCount(), 2 * 48 * 48);
    // Every vertex lies on the 0.25 tube around the unit ring.
    for (const engine::Vector3& p : mesh.vertices) {
        // Distance from the z axis, which is the torus's axis. The point (1.25, 0, 0) has ring =
        // 1.25, so its distance from the unit ring is hypot(0.25, 0) = 0.25.
        const float ring = std::hypot(p.x, p.y);
        ASSERT_NEAR(std::hypot(ring - 1, p.z), 0.25f, 1e-5f);
    }
}

TEST_F(PrimgenTest, EveryGeneratorWritesItsDefaultMeshInEveryFormat) {
    for (const procedural::GeneratorInfo& g : procedural::GeneratorCatalog::All()) {
        // Built straight from the catalog with the same defaults the command should use, so a
        // difference below comes from the command, the writer or the reader.
        const engine::Mesh expected = g.build(g.Defaults());
        for (const char* extension : {".obj", ".ply", ".glb", ".gltf"}) {
            SCOPED_TRACE(std::string(g.name) + extension);
            const std::string path = Path(std::string(g.name) + extension);
            const Result r = RunTool({std::string(g.name), "-o", path});
            ASSERT_EQ(r.code, 0) << r.err;
            const engine::Mesh mesh = ReadBack(path);
            EXPECT_EQ(mesh.vertices, expected.vertices);
            EXPECT_EQ(mesh.triangles, expected.triangles);
            EXPECT_EQ(mesh.normals, expected.normals);
            ASSERT_EQ(mesh.uv.size(), expected.uv.size());
            // The tolerance is 1e-6 while v is within 1 of zero and grows with v beyond that, as
            // float steps do: v = 4 allows 4e-6.
            for (std::size_t i = 0; i < mesh.uv.size(); ++i)  // glTF's v = 1 - v may round by a float step
                ASSERT_NEAR(mesh.uv[i].y, expected.uv[i].y,
                            1e-6f * std::max(1.0f, std::fabs(expected.uv[i].y)));
        }
        // STL is checked on its own because it stores three separate positions per facet and no
        // uvs, so the shared vertices and their indices cannot be compared.
        const std::string stl = Path(std::string(g.name) + ".stl");
        ASSERT_EQ(RunTool({std::string(g.name), "-o", stl}).code, 0);
        std::string error;
        const auto file = meshfile::ReadStl(*engine::SafeFile::ReadText(stl), &error);
        ASSERT_TRUE(file.has_value()) << g.name << ": " << error;
        // Both sides count three entries per triangle, so equal sizes mean equal triangle counts.
        EXPECT_EQ(file->corners.size(), expected.triangles.size()) << g.name;
    }
}

// FNV-1a, enough to tell whether a file changed by a single byte.
uint64_t Fingerprint(const std::string& bytes) {
    uint64_t hash = 0xcbf29ce484222325ull;
    // The cast matters for binary files: where char is signed, a byte of 0x80 or more would be
    // sign-extended and flip the upper bits of the hash too.
    for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ull;
    return hash;
}

TEST_F(PrimgenTest, FilesWithoutCleanAreByteForByteWhatTheyWere) {
    // Written by the tool before glTF, STL and --clean came; a change here changes every user's files.
    const struct {
        // The command without its -o, which the loop adds.
        std::vector<std::string> args;
        // The name inside the test's folder; its extension chooses the format, as no case passes
        // --format.
        const char* file;
        std::size_t size;
        uint64_t fingerprint;
    } cases[] = {
        {{"cone"}, "cone.obj", 11757, 0x3a6af4a8fa24ccf2ull},  // with its 16 zero-area apex triangles
        {{"sphere", "--flat"}, "sphere.ply", 104918, 0x3d999082f5dc94a8ull},
        {{"chair"}, "chair.ply", 5819, 0x5136a924d0e3428bull},
        {{"torus", "--segments", "7"}, "torus.obj", 8363, 0x1b9f63d6993dc9d8ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", Path(c.file)});
        ASSERT_EQ(RunTool(args).code, 0);
        const auto bytes = engine::SafeFile::ReadText(Path(c.file));
        ASSERT_TRUE(bytes.has_value());
        EXPECT_EQ(bytes->size(), c.size);
        EXPECT_EQ(Fingerprint(*bytes), c.fingerprint);
    }
}

TEST_F(PrimgenTest, CleanLeavesOutZeroAreaTrianglesAndTheVerticesOnlyTheyUse) {
    const engine::Mesh cone = procedural::ConeGenerate({});
    const engine::Mesh expected = procedural::WithoutZeroAreaTriangles(cone);
    // The fixed 16 keeps the test from passing emptily: if the drop removed nothing, the
    // comparisons below would only compare the full cone with itself.
    ASSERT_EQ(expected.TriangleCount(), cone.TriangleCount() - 16);
    for (const char* extension : {".ply", ".glb"}) {
        SCOPED_TRACE(extension);
        const std::string path = Path(std::string("cone") + extension);
        const Result r = RunTool({"cone", "--clean", "-o", path});
        ASSERT_EQ(r.code, 0) << r.err;
        // The summary must count the mesh as written. 128 is what is left of the cone's 144
        // triangles once the 16 are gone.
        EXPECT_NE(r.out.find("(" + std::to_string(expected.VertexCount()) + " vertices, 128 triangles)"),
                  std::string::npos)
            << r.out;
        const engine::Mesh back = ReadBack(path);
        EXPECT_EQ(back.vertices, expected.vertices);
        EXPECT_EQ(back.triangles, expected.triangles);
        EXPECT_EQ(procedural::SurveyMesh(back).zeroAreaTriangles, 0);
        // Leaving triangles out must not open the surface, even after the trip through the file.
        EXPECT_TRUE(procedural::SurveyMesh(back).closed);
    }
}

TEST_F(PrimgenTest, CommonFlagsOfEveryProgramAreAcceptedAndChangeNothing) {
    ASSERT_EQ(RunTool({"box", "-o", Path("plain.obj")}).code, 0);
    const Result r = RunTool({"box", "--headless", "--seed", "7", "-o", Path("common.obj")});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(engine::SafeFile::ReadText(Path("plain.obj")), engine::SafeFile::ReadText(Path("common.obj")));
    // This seed is 2^64 - 1, the largest accepted; the next number up is among the refused
    // commands below. The flags also come before the generator's name here, and --stats alone is
    // enough to do without -o.
    EXPECT_EQ(RunTool({"--headless", "--seed", "18446744073709551615", "torus", "--stats"}).code, 0);
}

TEST_F(PrimgenTest, FlatFormatAndSettingFlagsReachTheBuilder) {
    // The extension .mesh names no format, so only --format can decide. --phiLength follows -o to
    // show that settings are also read after the output path.
    const std::string path = Path("flat-sphere.mesh");
    const Result r = RunTool({"sphere", "--flat", "--widthSegments", "8", "--heightSegments", "4", "--format",
                              "ply", "-o", path, "--phiLength", "1.5"});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string error;
    const auto file = meshfile::ReadPly(*engine::SafeFile::ReadText(path), &error);
    ASSERT_TRUE(file.has_value()) << error;
    // Each of the 8 x 4 cells gives two triangles, except in the rows at the two poles, which lose
    // one per column: 64 - 8 - 8 = 48. Flat shading gives each triangle its own three vertices, so
    // 144 positions.
    EXPECT_EQ(file->positions.size(), 3u * (2 * 8 * 4 - 8 - 8));
}

TEST_F(PrimgenTest, StatsReportCountsBoundsClosednessAreaVolumeAndZeroAreaTriangles) {
    const Result r = RunTool({"torus", "--stats"});
    ASSERT_EQ(r.code, 0) << r.err;
    // 561 is 17 x 33, the vertices of 16 x 32 segments with both seams stored twice, and 1024 is 2
    // x 16 x 32.
    EXPECT_NE(r.out.find("torus: 561 vertices, 1024 triangles"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("min (-1.2, -1.2, -0.2), max (1.2, 1.2, 0.2), size (2.4, 2.4, 0.4)"),
              std::string::npos)
        << r.out;
    // A ring of 16 x 32 segments: a little less than the smooth torus's 2 pi^2 R r^2 = 0.7896.
    EXPECT_NE(r.out.find("closed: yes, area 7.75739, volume 0.764496"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("zero-area triangles: 0 (--clean would drop them)"), std::string::npos) << r.out;
    EXPECT_TRUE(fs::is_empty(folder_));

    const Result box = RunTool({"box", "--stats"});
    // The newline in the searched text ends the number; without it, a volume of 1.5 would match as
    // well.
    EXPECT_NE(box.out.find("closed: yes, area 6, volume 1\n"), std::string::npos) << box.out;
    const Result cone = RunTool({"cone", "--stats", "--clean"});
    // The count stays 16 although --clean is given, so it describes the mesh before the drop; only
    // the words in brackets change.
    EXPECT_NE(cone.out.find("zero-area triangles: 16 (dropped by --clean)"), std::string::npos) << cone.out;
    // Cutting the sphere short leaves an open rim. An open surface encloses nothing, so the report
    // must say there is no volume instead of printing a number.
    const Result half = RunTool({"sphere", "--thetaLength", "0.5", "--stats"});
    EXPECT_NE(half.out.find("closed: no (32 open edges), area "), std::string::npos) << half.out;
    EXPECT_NE(half.out.find(", no volume"), std::string::npos) << half.out;
}

TEST_F(PrimgenTest, ListShowsEveryGeneratorAndSettingWithItsDefault) {
    const Result r = RunTool({"--list"});
    ASSERT_EQ(r.code, 0) << r.err;
    for (const procedural::GeneratorInfo& g : procedural::GeneratorCatalog::All()) {
        EXPECT_NE(r.out.find(std::string(g.name) + " (" + std::string(g.component) + ")"), std::string::npos);
        for (const procedural::SettingInfo& s : g.settings)
            EXPECT_NE(r.out.find("--" + std::string(s.name)), std::string::npos) << g.name << " " << s.name;
    }
    // A setting with a short name is listed with both names, the full one first.
    EXPECT_NE(r.out.find("--tubeRadius,--tube"), std::string::npos);
    // 0.45 has no exact float. Widened to double and printed with more digits it would read
    // 0.449999988.
    EXPECT_NE(r.out.find("default 0.45"), std::string::npos);  // the chair's width, printed as a float
    const Result one = RunTool({"chair", "--list"});
    EXPECT_NE(one.out.find("chair (ChairGenerator)"), std::string::npos);
    // This rules out torusknot too, since its name contains the searched word.
    EXPECT_EQ(one.out.find("torus"), std::string::npos);
}

TEST_F(PrimgenTest, BadSettingsAndCommandsFailWithAMessageAndWriteNothing) {
    // Two kinds of large value are covered. 1e39 is above the largest float, about 3.4e38, and is
    // refused as not finite. 3e38 is a valid float and is refused only for the mesh it would give,
    // a torus some 6e38 across. Messages name the full setting even when the command used a short
    // one, such as --tube.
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
        {{"box", "-o", "box.fbx"}, "cannot tell the file format"},
        {{"box", "--format", "fbx", "-o", "box.fbx"}, nullptr},
        // Finite settings whose mesh overflows float: the file would hold inf, nan or zero normals.
        {{"torus", "--radius", "3e38"}, "give --radius a smaller value (got 3e+38)"},
        {{"box", "--width", "2e19", "--flat", "--stats"}, "give --width a smaller value (got 2e+19)"},
        {{"torusknot", "--tube", "1e30", "--radius", "2"}, "give --tubeRadius a smaller value"},
        {{"box", "--width", "1e10", "--height", "1e10", "--flat", "--stats"}, "give --width a smaller value"},
        {{"box", "--seed", "-5"}, "--seed must be a whole number from 0 to 18446744073709551615 (got -5)"},
        {{"box", "--seed", "18446744073709551616"}, "--seed must be a whole number"},
        {{"box", "--seed", "1.5"}, "--seed must be a whole number"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Moves the output into the test's folder, so that a file written by mistake is caught by
        // the emptiness check.
        for (std::string& a : args)
            if (a == "box.fbx") a = Path(a);
        // Other generators get a valid output, leaving the bad setting as the only reason to fail.
        // The box rows stay as written, because some of them test a missing or unusable output.
        // The size check comes first because one row has no arguments, and args[0] would not
        // exist.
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
        // The folder is shared by all rows, so checking inside the loop ties a stray file to the
        // first command that left it.
        EXPECT_TRUE(fs::is_empty(folder_));
    }
}

TEST_F(PrimgenTest, AFileThatCannotBeWrittenFailsWithTheReason) {
    // The parent folder does not exist, which stops the write for any user; a read-only folder
    // would not stop root.
    const std::string path = Path("missing-folder/box.obj");
    const Result r = RunTool({"box", "-o", path});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
}

TEST_F(PrimgenTest, HelpListsTheSettingsOfAGenerator) {
    // Help is a successful run: the code is 0 and the text goes to out, not err.
    const Result r = RunTool({"torus", "--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_NE(r.out.find("--tubeRadius"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--segments"), std::string::npos) << r.out;
}

}  // namespace
