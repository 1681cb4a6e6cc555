/*
 * Turns command-line settings into a mesh file, led by the generator catalog. Each generator
 * becomes a subcommand and each of its settings a flag that writes into a slot of its own. After
 * parsing, the slots are read back as one list of doubles in catalog order, which is validated,
 * built into a mesh and checked for overflow before anything is measured or written. Listing stops
 * ahead of all that. Refusals go to err, results to out.
 */
#include "apps/primgen/PrimgenCommand.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/io/SafeFile.h"
#include "procedural/GeneratorCatalog.h"
#include "procedural/MeshExport.h"
#include "procedural/MeshSurvey.h"

namespace {

using procedural::GeneratorCatalog;
using procedural::GeneratorInfo;
using procedural::SettingInfo;
using procedural::SettingType;

constexpr int kWriteFailed = 1;
constexpr int kBadUsage = 2;

// Gives the shortest text that reads back as the same double, so 0.25 stays "0.25". The string is
// cut by the end pointer because to_chars writes no terminator, and 32 characters hold any double
// in this form.
std::string Number(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Float settings hold 32-bit values: print them as such (0.45, not 0.44999998807907104).
std::string ValueText(const SettingInfo& s, double value) {
    if (s.type == SettingType::Bool) return value != 0 ? "true" : "false";
    if (s.type == SettingType::Float) {
        char text[32];
        return std::string(text, std::to_chars(text, text + sizeof text, static_cast<float>(value)).ptr);
    }
    return Number(value);
}

// The switch has no default case, so a compiler that checks enum switches can point here when a
// type is added. The empty text after it serves only values outside the enum.
std::string TypeText(SettingType type) {
    switch (type) {
        case SettingType::Bool:
            return "bool";
        case SettingType::Int:
            return "int";
        case SettingType::Float:
            return "float";
    }
    return {};
}

std::string LimitsText(const SettingInfo& s) {
    const procedural::SettingLimits& l = s.limits;
    // Bounds at or beyond 1e300 in size count as absent, which covers infinities too. A minimum of
    // 3 with no maximum reads ">= 3"; with a maximum of 64 it reads "3 to 64".
    const bool hasMin = l.minimum > -1e300, hasMax = l.maximum < 1e300;
    if (s.type == SettingType::Bool) return "";
    // Tested before the plain ranges because those would read as if the minimum itself were
    // allowed. A minimum of 0 that is excluded, with a maximum of 10, gives "> 0, <= 10". The
    // minimum is printed without asking hasMin, so an excluded minimum has to be a real number.
    if (l.minimumExclusive) return "> " + Number(l.minimum) + (hasMax ? ", <= " + Number(l.maximum) : "");
    if (hasMin && hasMax) return Number(l.minimum) + " to " + Number(l.maximum);
    if (hasMin) return ">= " + Number(l.minimum);
    if (hasMax) return "<= " + Number(l.maximum);
    return "any";
}

std::string FlagNames(const SettingInfo& s) {
    // The comma is CLI11's way of giving one option several names, so the same text serves for
    // registering the flag and for showing it in the list.
    std::string names = "--" + std::string(s.name);
    if (!s.alias.empty()) names += ",--" + std::string(s.alias);
    return names;
}

// The seed every program takes: a whole number that fits 64 bits without a sign.
bool IsSeed(const std::string& text) {
    uint64_t value = 0;
    // For an unsigned type from_chars takes no sign and no leading space, and it reports an error
    // for empty text or a number past 64 bits. Comparing the end catches leftovers: "12abc" parses
    // as 12 but stops early.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

// Decides which settings --segments reaches. The match is on the ending and is case-sensitive, so
// a new count setting joins in by its name alone.
bool IsSegmentCount(const SettingInfo& s) {
    return s.type == SettingType::Int && std::string_view(s.name).ends_with("Segments");
}

void PrintList(std::ostream& out, const GeneratorInfo& g) {
    out << g.name << " (" << g.component << ")\n";
    for (const SettingInfo& s : g.settings) {
        // Only a setting that carries a group name prints a heading; those after it without one
        // fall under the same heading.
        if (!s.group.empty()) out << "  " << s.group << "\n";
        std::string line = "    " + FlagNames(s);
        // Pads to column 32 but never cuts: a line of 35 characters grows to 36, so one space
        // always separates the columns. The later columns work the same way.
        line.resize(std::max<std::size_t>(line.size() + 1, 32), ' ');
        line += TypeText(s.type);
        line.resize(std::max<std::size_t>(line.size() + 1, 39), ' ');
        line += "default " + ValueText(s, s.defaultValue);
        if (s.type != SettingType::Bool) {
            line.resize(std::max<std::size_t>(line.size() + 1, 55), ' ');
            line += "editor " + Number(s.sliderMin) + " to " + Number(s.sliderMax);
            line.resize(std::max<std::size_t>(line.size() + 1, 75), ' ');
            line += "accepts " + LimitsText(s);
        }
        out << line << "\n";
    }
}

// The command-line storage of one generator's settings; CLI11 writes into these.
struct SettingSlot {
    // Only the field that matches the setting's type is used. The option pointer tells later
    // whether the user gave the flag, which the value can't show when it equals the default.
    bool flag = false;
    long long whole = 0;
    double real = 0;
    CLI::Option* option = nullptr;
};

// Ties a subcommand to its storage. slots[i] belongs to info->settings[i], and segmentsOption
// stays null for a generator without segment counts.
struct GeneratorCommand {
    const GeneratorInfo* info = nullptr;
    CLI::App* app = nullptr;
    std::vector<SettingSlot> slots;
    long long segments = 0;
    CLI::Option* segmentsOption = nullptr;

    std::vector<double> Values() const {
        std::vector<double> values;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const SettingInfo& s = info->settings[i];
            const SettingSlot& slot = slots[i];
            // Every type travels as a double: a flag becomes 1 or 0, and whole numbers stay exact
            // up to 2^53.
            double v = s.type == SettingType::Bool  ? (slot.flag ? 1 : 0)
                       : s.type == SettingType::Int ? static_cast<double>(slot.whole)
                                                    : slot.real;
            // A count's own flag beats --segments, which beats the default. With --segments 48 and
            // one count given as 12, that count stays 12 and the other segment counts become 48,
            // wherever the flags stand on the line.
            if (segmentsOption && segmentsOption->count() > 0 && slot.option->count() == 0 &&
                IsSegmentCount(s))
                v = static_cast<double>(segments);
            values.push_back(v);
        }
        return values;
    }
};

void AddSettings(GeneratorCommand& command) {
    const GeneratorInfo& g = *command.info;
    // Sized once, before any flag is bound: CLI11 keeps references to the slot fields, and growing
    // the vector later would leave them dangling.
    command.slots.resize(g.settings.size());
    bool hasSegments = false;
    std::string_view group;
    for (std::size_t i = 0; i < g.settings.size(); ++i) {
        const SettingInfo& s = g.settings[i];
        SettingSlot& slot = command.slots[i];
        // A group stays in force until a setting names the next one, so settings that leave it
        // blank still show it in their help.
        if (!s.group.empty()) group = s.group;
        std::string help = TypeText(s.type);
        if (!group.empty() && s.type != SettingType::Bool) help = std::string(group) + ", " + help;
        if (s.type != SettingType::Bool) help += ", accepts " + LimitsText(s);
        switch (s.type) {
            case SettingType::Bool:
                // The slot takes the default before it is bound, so a flag the user leaves out
                // yields it unchanged. CLI11 also accepts --name=false, which can turn off a flag
                // that starts out true.
                slot.flag = s.defaultValue != 0;
                slot.option = command.app->add_flag(FlagNames(s), slot.flag, help);
                break;
            case SettingType::Int:
                slot.whole = static_cast<long long>(s.defaultValue);
                slot.option = command.app->add_option(FlagNames(s), slot.whole, help);
                hasSegments |= IsSegmentCount(s);
                break;
            case SettingType::Float:
                slot.real = s.defaultValue;
                slot.option = command.app->add_option(FlagNames(s), slot.real, help);
                break;
        }
        // This text is for the help page only; the working default is already in the slot.
        slot.option->default_str(ValueText(s, s.defaultValue));
    }
    if (hasSegments)
        command.segmentsOption = command.app->add_option("--segments", command.segments,
                                                         "Sets every segment count not given on its own");
}

// Six significant digits: enough to compare shapes, short enough to read.
std::string Measure(double value) {
    // The general format turns to an exponent once six digits can't hold the whole part:
    // 19.7392088 gives 19.7392, but 1234567 gives 1.23457e+06.
    char text[32];
    return std::string(text,
                       std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6).ptr);
}

void PrintStats(std::ostream& out, const GeneratorInfo& g, const engine::Mesh& mesh, bool cleaning) {
    const engine::Bounds& b = mesh.GetBounds();
    auto vec = [](const engine::Vector3& v) {
        // The pointer marks the end of the text so far, and each number is written where the last
        // one stopped. Nothing terminates the buffer, so the two pointers bound the result.
        char text[96];
        char* at = text;
        *at++ = '(';
        for (int i = 0; i < 3; ++i) {
            if (i > 0) {
                *at++ = ',';
                *at++ = ' ';
            }
            at = std::to_chars(at, text + sizeof text, v[i]).ptr;
        }
        *at++ = ')';
        return std::string(text, at);
    };
    out << g.name << ": " << mesh.VertexCount() << " vertices, " << mesh.TriangleCount() << " triangles\n";
    out << "bounds (engine axes): min " << vec(b.Min()) << ", max " << vec(b.Max()) << ", size "
        << vec(b.Size()) << "\n";
    // A volume is printed only for a closed surface, as an open one encloses none; the open edge
    // count takes its place.
    const procedural::MeshSurvey survey = procedural::SurveyMesh(mesh);
    if (survey.closed)
        out << "closed: yes, area " << Measure(survey.area) << ", volume " << Measure(survey.volume) << "\n";
    else
        out << "closed: no (" << survey.openEdges << " open edges), area " << Measure(survey.area)
            << ", no volume\n";
    // The figures describe the mesh as built, before cleaning, so with --clean they can be higher
    // than the counts in the final "wrote" line.
    out << "zero-area triangles: " << survey.zeroAreaTriangles
        << (cleaning ? " (dropped by --clean)\n" : " (--clean would drop them)\n");
}

// A mesh that does not fit in floats comes from a setting so large (or small) that float arithmetic
// overflowed. The culprit is the changed setting whose default makes the mesh fit again, tried from the
// one farthest from its default; failing that, the farthest one. Returns the setting's index, or -1 when
// no float setting was changed.
int OverflowCulprit(const GeneratorInfo& g, const std::vector<double>& values) {
    std::vector<std::size_t> changed;
    auto distance = [&](std::size_t i) {
        // Distance is the ratio on a log scale, so too large and too small weigh alike: with a
        // default of 1, both 1e30 and 1e-30 lie about 69 away, while 0.5 lies 0.69 away. Signs are
        // ignored here. When the value or the default is 0 there is no ratio, and the plain
        // difference is used.
        const double v = std::fabs(values[i]), d = std::fabs(g.settings[i].defaultValue);
        return v > 0 && d > 0 ? std::fabs(std::log(v / d))
                              : std::fabs(values[i] - g.settings[i].defaultValue);
    };
    for (std::size_t i = 0; i < values.size(); ++i)
        if (g.settings[i].type == SettingType::Float && values[i] != g.settings[i].defaultValue)
            changed.push_back(i);
    // With no float setting changed there is nothing to blame, and the caller leaves the hint out.
    if (changed.empty()) return -1;
    // Stable, so settings equally far away keep their catalog order and the same input always
    // names the same flag.
    std::stable_sort(changed.begin(), changed.end(),
                     [&](std::size_t a, std::size_t b) { return distance(a) > distance(b); });
    for (const std::size_t i : changed) {
        // Resets one setting at a time and starts from the user's values each time, at the cost of
        // one full build per try.
        std::vector<double> tried = values;
        tried[i] = g.settings[i].defaultValue;
        if (procedural::FitsInFloats(g.build(tried))) return static_cast<int>(i);
    }
    // Reached when no single reset helps, for instance when two settings overflow on their own.
    return static_cast<int>(changed.front());
}

}  // namespace

int RunPrimgen(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Writes a procedural primitive as an OBJ, PLY, glTF or STL mesh file.", "primgen"};
    app.footer(
        "Angles are in half-turns (2 is a full circle). OBJ, PLY and glTF files use right-handed y-up axes, "
        "STL files right-handed z-up axes.\n"
        "Example: primgen torus --radius 1 --tube 0.25 --segments 48 -o torus.glb");
    // None is allowed so that --list works alone; a missing generator is refused further down. Two
    // generators fail in the parse.
    app.require_subcommand(0, 1);
    bool list = false, stats = false, clean = false, headless = false;
    std::string output, formatName, seed;
    app.add_flag("--list", list, "Show the generators and their settings, then stop");
    app.add_option("-o,--output", output, "The mesh file to write (.obj, .ply, .glb, .gltf or .stl)");
    app.add_option("--format", formatName, "obj, ply, glb, gltf or stl (default: from the file name)")
        ->check(CLI::IsMember({"obj", "ply", "glb", "gltf", "stl"}));
    app.add_flag("--clean", clean,
                 "Leave zero-area triangles and the vertices only they use out of the file");
    app.add_flag("--stats", stats,
                 "Print the vertex and triangle counts, the bounds, whether the surface is closed, its area "
                 "and volume, and the zero-area triangles");
    app.add_flag("--headless", headless, "Accepted as by every program; primgen never opens a window");
    CLI::Option* seedOption = app.add_option(
        "--seed", seed, "Accepted as by every program (a whole number); no generator is random");

    const auto& generators = GeneratorCatalog::All();
    // This holder fills up before the parse and is read after it, so it has to stay alive through
    // both.
    std::deque<GeneratorCommand> commands;  // CLI11 keeps pointers into the slots: they must not move
    for (const GeneratorInfo& g : generators) {
        GeneratorCommand& command = commands.emplace_back();
        command.info = &g;
        command.app = app.add_subcommand(std::string(g.name),
                                         "Builds what " + std::string(g.component) +
                                             " builds (-o, --format, --clean, --stats: see primgen --help)");
        // Lets options of the main program follow the generator's name, as in "primgen torus -o
        // torus.glb"; without it the subcommand would reject -o.
        command.app->fallthrough();
        AddSettings(command);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 throws for --help as well as for mistakes. exit prints the fitting text and
        // returns 0 for help.
        return app.exit(e, out, err);
    }
    // The seed is read as text so that this check can refuse a sign, a fraction or an overflow
    // with its own message.
    if (seedOption->count() > 0 && !IsSeed(seed)) {
        err << "primgen: --seed must be a whole number from 0 to 18446744073709551615 (got " << seed << ")\n";
        return kBadUsage;
    }

    const GeneratorCommand* chosen = nullptr;
    // No more than one can match, since the parse allows a single subcommand.
    for (const GeneratorCommand& c : commands)
        if (c.app->parsed()) chosen = &c;

    // Comes before the check for a generator, so --list works alone; with a generator named, only
    // that one is printed.
    if (list) {
        bool first = true;
        for (const GeneratorCommand& c : commands) {
            if (chosen && chosen != &c) continue;
            if (!first) out << "\n";
            PrintList(out, *c.info);
            first = false;
        }
        return 0;
    }
    if (!chosen) {
        err << "primgen: name a generator (primgen --list shows them)\n";
        return kBadUsage;
    }
    const GeneratorInfo& g = *chosen->info;
    const std::vector<double> values = chosen->Values();
    // Validation has to pass before the build, which gets exactly these values.
    if (const std::string error = GeneratorCatalog::Validate(g, values); !error.empty()) {
        err << "primgen: " << g.name << ": " << error << "\n";
        return kBadUsage;
    }
    if (output.empty() && !stats) {
        err << "primgen: nothing to do: give -o FILE to write the mesh, or --stats\n";
        return kBadUsage;
    }
    // A starting value only: it is used as it stands when there is no output file, and then
    // nothing is written.
    procedural::MeshFileFormat format = procedural::MeshFileFormat::Obj;
    if (!output.empty()) {
        // --format beats the file name, so "--format ply -o a.obj" writes PLY. The dereference
        // relies on the option's list of accepted names.
        if (!formatName.empty()) {
            format = *procedural::MeshFileFormatNamed(formatName);
        } else if (auto fromName = procedural::MeshFileFormatOf(output)) {
            format = *fromName;
        } else {
            err << "primgen: cannot tell the file format of '" << output
                << "': name it .obj, .ply, .glb, .gltf or .stl, or give --format\n";
            return kBadUsage;
        }
    }

    const engine::Mesh mesh = g.build(values);
    // Stands before both the statistics and the writing, so neither handles a mesh with inf or nan
    // in it.
    if (!procedural::FitsInFloats(mesh)) {
        err << "primgen: " << g.name
            << ": the mesh does not fit in float numbers (a number would be inf or nan, or its size beyond "
               "1e9)";
        if (const int culprit = OverflowCulprit(g, values); culprit >= 0) {
            const SettingInfo& s = g.settings[static_cast<std::size_t>(culprit)];
            // Compares sizes without signs. With a default of 0.25, a value of 1e20 asks for a
            // smaller one and 1e-30 for a larger one.
            const bool tooLarge =
                std::fabs(values[static_cast<std::size_t>(culprit)]) > std::fabs(s.defaultValue);
            err << ": give --" << s.name << " a " << (tooLarge ? "smaller" : "larger") << " value (got "
                << ValueText(s, values[static_cast<std::size_t>(culprit)]) << ")";
        }
        err << "\n";
        return kBadUsage;
    }
    if (stats) PrintStats(out, g, mesh, clean);
    if (output.empty()) return 0;

    // Without --clean this is an empty mesh that goes unused, and the reference below picks the
    // built mesh without copying it.
    const engine::Mesh cleaned = clean ? procedural::WithoutZeroAreaTriangles(mesh) : engine::Mesh{};
    const engine::Mesh& written = clean ? cleaned : mesh;
    std::string data;
    // The whole file is put together in memory first, so the write takes it in one piece.
    procedural::WriteMesh(written, format, data);
    if (const engine::WriteResult result = engine::SafeFile::WriteText(output, data); !result) {
        err << "primgen: could not write " << output << " (" << result.error << ")\n";
        return kWriteFailed;
    }
    out << "primgen: wrote " << output << " (" << written.VertexCount() << " vertices, "
        << written.TriangleCount() << " triangles)\n";
    return 0;
}
