#include "apps/primgen/PrimgenCommand.h"

#include <charconv>
#include <deque>
#include <ostream>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "engine/io/SafeFile.h"
#include "procedural/GeneratorCatalog.h"
#include "procedural/MeshExport.h"

namespace {

using procedural::GeneratorCatalog;
using procedural::GeneratorInfo;
using procedural::SettingInfo;
using procedural::SettingType;

constexpr int kWriteFailed = 1;
constexpr int kBadUsage = 2;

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
    const bool hasMin = l.minimum > -1e300, hasMax = l.maximum < 1e300;
    if (s.type == SettingType::Bool) return "";
    if (l.minimumExclusive) return "> " + Number(l.minimum) + (hasMax ? ", <= " + Number(l.maximum) : "");
    if (hasMin && hasMax) return Number(l.minimum) + " to " + Number(l.maximum);
    if (hasMin) return ">= " + Number(l.minimum);
    if (hasMax) return "<= " + Number(l.maximum);
    return "any";
}

std::string FlagNames(const SettingInfo& s) {
    std::string names = "--" + std::string(s.name);
    if (!s.alias.empty()) names += ",--" + std::string(s.alias);
    return names;
}

bool IsSegmentCount(const SettingInfo& s) {
    return s.type == SettingType::Int && std::string_view(s.name).ends_with("Segments");
}

void PrintList(std::ostream& out, const GeneratorInfo& g) {
    out << g.name << " (" << g.component << ")\n";
    for (const SettingInfo& s : g.settings) {
        if (!s.group.empty()) out << "  " << s.group << "\n";
        std::string line = "    " + FlagNames(s);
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
    bool flag = false;
    long long whole = 0;
    double real = 0;
    CLI::Option* option = nullptr;
};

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
            double v = s.type == SettingType::Bool  ? (slot.flag ? 1 : 0)
                       : s.type == SettingType::Int ? static_cast<double>(slot.whole)
                                                    : slot.real;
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
    command.slots.resize(g.settings.size());
    bool hasSegments = false;
    std::string_view group;
    for (std::size_t i = 0; i < g.settings.size(); ++i) {
        const SettingInfo& s = g.settings[i];
        SettingSlot& slot = command.slots[i];
        if (!s.group.empty()) group = s.group;
        std::string help = TypeText(s.type);
        if (!group.empty() && s.type != SettingType::Bool) help = std::string(group) + ", " + help;
        if (s.type != SettingType::Bool) help += ", accepts " + LimitsText(s);
        switch (s.type) {
            case SettingType::Bool:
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
        slot.option->default_str(ValueText(s, s.defaultValue));
    }
    if (hasSegments)
        command.segmentsOption = command.app->add_option("--segments", command.segments,
                                                         "Sets every segment count not given on its own");
}

void PrintStats(std::ostream& out, const GeneratorInfo& g, const engine::Mesh& mesh) {
    const engine::Bounds& b = mesh.GetBounds();
    auto vec = [](const engine::Vector3& v) {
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
}

}  // namespace

int RunPrimgen(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"Writes a procedural primitive as an OBJ or PLY mesh file.", "primgen"};
    app.footer(
        "Angles are in half-turns (2 is a full circle). Files use the right-handed y-up axes of OBJ and "
        "PLY.\n"
        "Example: primgen torus --radius 1 --tube 0.25 --segments 48 -o torus.obj");
    app.require_subcommand(0, 1);
    bool list = false, stats = false;
    std::string output, formatName;
    app.add_flag("--list", list, "Show the generators and their settings, then stop");
    app.add_option("-o,--output", output, "The mesh file to write (.obj or .ply)");
    app.add_option("--format", formatName, "obj or ply (default: from the file name)")
        ->check(CLI::IsMember({"obj", "ply"}));
    app.add_flag("--stats", stats, "Print the vertex and triangle counts and the bounds");

    const auto& generators = GeneratorCatalog::All();
    std::deque<GeneratorCommand> commands;  // CLI11 keeps pointers into the slots: they must not move
    for (const GeneratorInfo& g : generators) {
        GeneratorCommand& command = commands.emplace_back();
        command.info = &g;
        command.app = app.add_subcommand(std::string(g.name),
                                         "Builds what " + std::string(g.component) +
                                             " builds (-o, --format, --stats: see primgen --help)");
        command.app->fallthrough();
        AddSettings(command);
    }

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e, out, err);
    }

    const GeneratorCommand* chosen = nullptr;
    for (const GeneratorCommand& c : commands)
        if (c.app->parsed()) chosen = &c;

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
    if (const std::string error = GeneratorCatalog::Validate(g, values); !error.empty()) {
        err << "primgen: " << g.name << ": " << error << "\n";
        return kBadUsage;
    }
    if (output.empty() && !stats) {
        err << "primgen: nothing to do: give -o FILE to write the mesh, or --stats\n";
        return kBadUsage;
    }
    procedural::MeshFileFormat format = procedural::MeshFileFormat::Obj;
    if (!output.empty()) {
        if (!formatName.empty()) {
            format = formatName == "ply" ? procedural::MeshFileFormat::Ply : procedural::MeshFileFormat::Obj;
        } else if (auto fromName = procedural::MeshFileFormatOf(output)) {
            format = *fromName;
        } else {
            err << "primgen: cannot tell the file format of '" << output
                << "': name it .obj or .ply, or give --format\n";
            return kBadUsage;
        }
    }

    const engine::Mesh mesh = g.build(values);
    if (stats) PrintStats(out, g, mesh);
    if (output.empty()) return 0;

    std::string data;
    procedural::WriteMesh(mesh, format, data);
    if (const engine::WriteResult written = engine::SafeFile::WriteText(output, data); !written) {
        err << "primgen: could not write " << output << " (" << written.error << ")\n";
        return kWriteFailed;
    }
    out << "primgen: wrote " << output << " (" << mesh.VertexCount() << " vertices, " << mesh.TriangleCount()
        << " triangles)\n";
    return 0;
}
