/*
 * Describes every primitive generator as data, so that callers can list, check and build them
 * without knowing their settings structs. MakeCatalog passes a table of fields per generator to
 * Describe, which reads the defaults from the struct and wraps the builder in a function taking
 * plain doubles. Those doubles follow the order of the settings list, and Defaults, IndexOf,
 * Validate and build all depend on that order. A caller finds a generator, starts from Defaults,
 * changes entries through IndexOf, and runs Validate before build, since build checks no ranges
 * itself.
 */
#include "procedural/GeneratorCatalog.h"

#include <cmath>
#include <limits>
#include <type_traits>
#include <variant>

#include "engine/math/StdCompat.h"
#include "procedural/BoxSettings.h"
#include "procedural/ChairSettings.h"
#include "procedural/ConeSettings.h"
#include "procedural/CylinderSettings.h"
#include "procedural/IcoSphereSettings.h"
#include "procedural/SphereSettings.h"
#include "procedural/StairsSettings.h"
#include "procedural/TableSettings.h"
#include "procedural/TorusKnotSettings.h"
#include "procedural/TorusSettings.h"
#include "procedural/WedgeSettings.h"

namespace procedural {
namespace {

// Segment counts above this would only exhaust memory; no primitive needs more.
constexpr double kMaxSegments = 1000;

// The flag makes the minimum exclusive: 0 is refused, 0.001 is accepted.
constexpr SettingLimits Positive() {
    return {0, true};
}
// The default maximum lies far beyond the float range, so Validate's float check always refuses
// such a value first.
constexpr SettingLimits AtLeast(double minimum, double maximum = 1e300) {
    return {minimum, false, maximum};
}
// Both ends are accepted: Segments(3) takes 3 and 1000, and refuses 2 and 1001.
constexpr SettingLimits Segments(double minimum) {
    return {minimum, false, kMaxSegments};
}
constexpr SettingLimits Between(double minimum, double maximum) {
    return {minimum, false, maximum};
}
// Validate still requires a finite number that fits a float.
constexpr SettingLimits AnyValue() {
    return {};
}

// One setting of settings struct S, bound to its field.
template <class S>
struct Field {
    // The views point at string literals, so they stay valid for as long as the catalog does.
    std::string_view name;
    // The alternative held here also decides the setting's type in Describe.
    std::variant<bool S::*, int S::*, float S::*> member;
    // A suggested range that is only passed on; Validate checks limits instead, which may be wider
    // or narrower.
    double sliderMin, sliderMax;
    // Given on the first setting of a group and left empty on those that follow it.
    std::string_view group;
    SettingLimits limits;
    // A second name that IndexOf accepts; empty means there is none.
    std::string_view alias = {};
};

// The limits 0 to 1 together with Validate's whole-number rule leave just 0 and 1.
template <class S>
Field<S> Flag(std::string_view name, bool S::*member, std::string_view group = {},
              std::string_view alias = {}) {
    return {name, member, 0, 0, group, Between(0, 1), alias};
}

// Turns a typed field table into a type-free GeneratorInfo; from here on S is known only inside
// the build function.
template <class S>
GeneratorInfo Describe(std::string_view name, std::string_view component, engine::Mesh (*build)(const S&),
                       std::vector<Field<S>> fields) {
    GeneratorInfo info{name, component, {}, {}, {}};
    // Taken from the struct's own member initialisers, so changing a default in a settings header
    // changes the catalog too.
    static constexpr S defaults{};  // the component's defaults
    for (const Field<S>& f : fields) {
        // Float and 0 are placeholders that the visit below replaces with the field's real type
        // and default.
        SettingInfo setting{f.name,  f.alias, SettingType::Float, 0, f.sliderMin, f.sliderMax,
                            f.group, f.limits};
        std::visit(
            [&](auto member) {
                using T = std::remove_cvref_t<decltype(defaults.*member)>;
                setting.type = std::is_same_v<T, bool>  ? SettingType::Bool
                               : std::is_same_v<T, int> ? SettingType::Int
                                                        : SettingType::Float;
                setting.defaultValue = static_cast<double>(defaults.*member);
            },
            f.member);
        info.settings.push_back(setting);
    }
    // Captures the table and the builder by value, because both parameters are gone by the time
    // build is called.
    info.build = [fields, build](std::span<const double> values) {
        S settings{};
        // Stops at the shorter of the two lists: missing values leave their fields at the
        // defaults, surplus ones are ignored.
        for (std::size_t i = 0; i < fields.size() && i < values.size(); ++i) {
            std::visit(
                [&](auto member) {
                    using T = std::remove_cvref_t<decltype(settings.*member)>;
                    // The cast for int fields drops fractions, so whole numbers must be ensured
                    // beforehand, which Validate does.
                    if constexpr (std::is_same_v<T, bool>)
                        settings.*member = values[i] != 0;
                    else
                        settings.*member = static_cast<T>(values[i]);
                },
                fields[i].member);
        }
        return build(settings);
    };
    return info;
}

// Gives the shortest text that reads back as the same double, independent of locale: 0.1 becomes
// "0.1". The longest such text has 24 characters, so the buffer suffices; to_chars writes no
// terminator, hence the end pointer.
std::string Number(double value) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

// The order of the fields in each table is the order of the values callers pass, so inserting or
// moving one shifts every index after it.
std::vector<GeneratorInfo> MakeCatalog() {
    std::vector<GeneratorInfo> all;
    {
        using S = BoxSettings;
        // Width 0.05 is valid although the slider starts at 0.1. A segment count of 0 is refused
        // here, whereas BoxGenerate called directly would raise it to 1.
        all.push_back(Describe<S>("box", "BoxGenerator", BoxGenerate,
                                  {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                   {"width", &S::width, 0.1, 50, "Dimensions", Positive()},
                                   {"height", &S::height, 0.1, 50, {}, Positive()},
                                   {"depth", &S::depth, 0.1, 50, {}, Positive()},
                                   {"widthSegments", &S::widthSegments, 1, 50, "Segments", Segments(1)},
                                   {"heightSegments", &S::heightSegments, 1, 50, {}, Segments(1)},
                                   {"depthSegments", &S::depthSegments, 1, 50, {}, Segments(1)}}));
    }
    {
        using S = ChairSettings;
        // Leg height takes any positive value; its slider stops at 1.
        all.push_back(Describe<S>("chair", "ChairGenerator", ChairGenerate,
                                  {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                   {"width", &S::width, 0.1, 10, "Dimensions", Positive()},
                                   {"height", &S::height, 0.01, 1, {}, Positive()},
                                   {"depth", &S::depth, 0.1, 10, {}, Positive()},
                                   {"backHeight", &S::backHeight, 0.1, 10, "Chair Back", Positive()},
                                   {"legWidth", &S::legWidth, 0.01, 1, "Leg Size", Positive()},
                                   {"legHeight", &S::legHeight, 0.01, 1, {}, Positive()},
                                   {"legDepth", &S::legDepth, 0.01, 1, {}, Positive()}}));
    }
    {
        using S = TableSettings;
        // The chair's settings without backHeight, so the leg sizes start at index 4 instead of 5.
        all.push_back(Describe<S>("table", "TableGenerator", TableGenerate,
                                  {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                   {"width", &S::width, 0.1, 10, "Dimensions", Positive()},
                                   {"height", &S::height, 0.01, 1, {}, Positive()},
                                   {"depth", &S::depth, 0.1, 10, {}, Positive()},
                                   {"legWidth", &S::legWidth, 0.01, 1, "Leg Size", Positive()},
                                   {"legHeight", &S::legHeight, 0.01, 1, {}, Positive()},
                                   {"legDepth", &S::legDepth, 0.01, 1, {}, Positive()}}));
    }
    {
        using S = StairsSettings;
        // Kept in a variable, unlike the other entries, because a check across two settings is
        // added before it joins the list.
        GeneratorInfo stairs = Describe<S>("stairs", "StairsGenerator", StairsGenerate,
                                           {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                            {"width", &S::width, 0.1, 25, "Dimensions", Positive()},
                                            {"height", &S::height, 0.01, 25, {}, Positive()},
                                            {"depth", &S::depth, 0.1, 25, {}, Positive()},
                                            {"stepWidth", &S::stepWidth, 0.01, 1, "Step Size", Positive()}});
        // Needed because width and stepWidth can each be valid while their ratio is not: 25 and
        // 0.01 are both within the sliders but would give 2500 steps.
        stairs.checkTogether = [](std::span<const double> v) -> std::string {
            // Indexes 1 and 4 are width and stepWidth in the table above and must follow any
            // change to its order. The casts give the same floats that build stores.
            const StairsSettings s{.width = static_cast<float>(v[1]), .stepWidth = static_cast<float>(v[4])};
            // A tiny positive double can become 0 as a float. Then the ratio is infinite and fails
            // the second test, or 0 / 0 gives NaN.
            const float ratio = s.width / s.stepWidth;
            // Written as a negation so that NaN is refused as well; a plain ratio < 1 would let it
            // through.
            if (!(ratio >= 1)) return "--stepWidth must not be larger than --width: no step fits";
            // The extra 1 allows for a fractional remainder: 1000.5 still passes, 1001 does not.
            if (ratio >= kMaxSegments + 1) return "--width / --stepWidth must give at most 1000 steps";
            return {};
        };
        all.push_back(std::move(stairs));
    }
    {
        using S = WedgeSettings;
        // There is no flatShading entry, so width is at index 0 here and not at 1.
        all.push_back(Describe<S>("wedge", "WedgeGenerator", WedgeGenerate,
                                  {{"width", &S::width, 0.1, 50, "Dimensions", Positive()},
                                   {"height", &S::height, 0.1, 50, {}, Positive()},
                                   {"depth", &S::depth, 0.1, 50, {}, Positive()}}));
    }
    {
        using S = CylinderSettings;
        // The lower limits match the clamps in CylinderGenerate, so a validated value is built as
        // given. A radiusTop of 0 is allowed and yields a point without a top cap. The
        // radialSegments slider starts at 1, but 1 and 2 are refused.
        all.push_back(Describe<S>("cylinder", "CylinderGenerator", CylinderGenerate,
                                  {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                   {"height", &S::height, 0.1, 50, "Dimensions", AtLeast(0.01)},
                                   {"radiusTop", &S::radiusTop, 0.1, 50, {}, AtLeast(0)},
                                   {"radiusBottom", &S::radiusBottom, 0.1, 50, {}, AtLeast(0.01)},
                                   {"radialSegments", &S::radialSegments, 1, 50, "Segments", Segments(3)},
                                   {"heightSegments", &S::heightSegments, 1, 50, {}, Segments(1)},
                                   Flag<S>("openEnded", &S::openEnded, "Trim"),
                                   {"thetaStart", &S::thetaStart, 0, 2, {}, AnyValue()},
                                   {"thetaLength", &S::thetaLength, 0, 2, {}, Between(0, 2)}}));
    }
    {
        using S = ConeSettings;
        // There is no radiusTop setting, because ConeGenerate fixes it at 0. The other limits
        // equal the cylinder's.
        all.push_back(Describe<S>("cone", "ConeGenerator", ConeGenerate,
                                  {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                   {"height", &S::height, 0.1, 50, "Dimensions", AtLeast(0.01)},
                                   {"radiusBottom", &S::radiusBottom, 0.1, 50, {}, AtLeast(0.01)},
                                   {"radialSegments", &S::radialSegments, 1, 50, "Segments", Segments(3)},
                                   {"heightSegments", &S::heightSegments, 1, 50, {}, Segments(1)},
                                   Flag<S>("openEnded", &S::openEnded, "Trim"),
                                   {"thetaStart", &S::thetaStart, 0, 2, {}, AnyValue()},
                                   {"thetaLength", &S::thetaLength, 0, 2, {}, Between(0, 2)}}));
    }
    {
        using S = SphereSettings;
        // The lower ends of the radius and segment sliders coincide with the limits. phiStart may
        // be any float, while thetaStart must lie within 0 to 1.
        all.push_back(Describe<S>("sphere", "SphereGenerator", SphereGenerate,
                                  {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                   {"radius", &S::radius, 0.1, 15, "Dimensions", AtLeast(0.1)},
                                   {"widthSegments", &S::widthSegments, 3, 50, "Segments", Segments(3)},
                                   {"heightSegments", &S::heightSegments, 2, 50, {}, Segments(2)},
                                   {"phiStart", &S::phiStart, 0, 2, "Vertical Trim", AnyValue()},
                                   {"phiLength", &S::phiLength, 0, 2, {}, Between(0, 2)},
                                   {"thetaStart", &S::thetaStart, 0, 1, "Horizontal Trim", Between(0, 1)},
                                   {"thetaLength", &S::thetaLength, 0, 1, {}, Between(0, 1)}}));
    }
    {
        using S = IcoSphereSettings;
        // The slider ends at 3, but 4 and 5 are accepted too; details has its own small maximum
        // instead of kMaxSegments.
        all.push_back(Describe<S>("icosphere", "IcoSphereGenerator", icoSphereGenerate,
                                  {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                   {"radius", &S::radius, 0.1, 15, "Parameters", Positive()},
                                   {"details", &S::details, 0, 3, {}, Between(0, 5)}}));
    }
    {
        using S = TorusSettings;
        // The alias lets a caller look up tubeRadius as "tube".
        all.push_back(Describe<S>("torus", "TorusGenerator", TorusGenerate,
                                  {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                   {"radius", &S::radius, 0.1, 15, "Dimensions", AtLeast(0.01)},
                                   {"tubeRadius", &S::tubeRadius, 0.01, 1, {}, AtLeast(0.01), "tube"},
                                   {"radialSegments", &S::radialSegments, 2, 50, "Segments", Segments(2)},
                                   {"tubularSegments", &S::tubularSegments, 2, 50, {}, Segments(2)},
                                   {"arc", &S::arc, 0, 2, "Trim", Between(0, 2)}}));
    }
    {
        using S = TorusKnotSettings;
        // Here tubularSegments comes before radialSegments, the reverse of the torus table, so
        // indexes cannot be carried over between the two.
        all.push_back(Describe<S>("torusknot", "TorusKnotGenerator", TorusKnotGenerate,
                                  {Flag<S>("flatShading", &S::flatShading, {}, "flat"),
                                   {"radius", &S::radius, 0.1, 15, "Dimensions", AtLeast(0.1)},
                                   {"tubeRadius", &S::tubeRadius, 0.01, 1, {}, AtLeast(0.01), "tube"},
                                   {"tubularSegments", &S::tubularSegments, 3, 50, "Segments", Segments(3)},
                                   {"radialSegments", &S::radialSegments, 3, 50, {}, Segments(3)},
                                   {"p", &S::p, 1, 15, "Knot Winds", AtLeast(1, kMaxSegments)},
                                   {"q", &S::q, 1, 15, {}, AtLeast(1, kMaxSegments)}}));
    }
    return all;
}

}  // namespace

// One value per setting in list order, so the result has the size Validate demands and can be
// passed to build.
std::vector<double> GeneratorInfo::Defaults() const {
    std::vector<double> values;
    values.reserve(settings.size());
    for (const SettingInfo& s : settings) values.push_back(s.defaultValue);
    return values;
}

// Returns the position in the value list, or -1 when nothing matches; for the box both
// "flatShading" and "flat" give 0. The test for an empty alias keeps an empty name from matching a
// setting that has none.
int GeneratorInfo::IndexOf(std::string_view settingName) const {
    for (std::size_t i = 0; i < settings.size(); ++i)
        if (settings[i].name == settingName ||
            (!settings[i].alias.empty() && settings[i].alias == settingName))
            return static_cast<int>(i);
    return -1;
}

// Built on the first call and kept until the program ends; the language makes this initialisation
// thread-safe. References and pointers into the list therefore stay valid.
const std::vector<GeneratorInfo>& GeneratorCatalog::All() {
    static const std::vector<GeneratorInfo> all = MakeCatalog();
    return all;
}

// The match is exact and case-sensitive. The pointer refers to the catalog's own entry, so the
// caller must not delete it; an unknown name gives null.
const GeneratorInfo* GeneratorCatalog::Find(std::string_view name) {
    for (const GeneratorInfo& g : All())
        if (g.name == name) return &g;
    return nullptr;
}

// Returns an empty string when all values are acceptable, otherwise a message for the first
// problem in list order.
std::string GeneratorCatalog::Validate(const GeneratorInfo& generator, std::span<const double> values) {
    // Comes first because the loop and the stairs check index the values without testing bounds.
    if (values.size() != generator.settings.size()) return "wrong number of setting values";
    for (std::size_t i = 0; i < values.size(); ++i) {
        const SettingInfo& s = generator.settings[i];
        const double v = values[i];
        // Uses the full name even if the caller looked the setting up by its alias.
        const std::string flag = "--" + std::string(s.name);
        const std::string got = " (got " + Number(v) + ")";
        // Has to precede the limits: NaN makes both v < minimum and v > maximum false. It also
        // refuses doubles too large for the float fields, such as 1e39.
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max())
            return flag + " must be a finite number" + got;
        // Covers bool and int settings: 2.5 segments is refused here and not cut to 2 in build.
        if (s.type != SettingType::Float && v != std::floor(v)) return flag + " must be a whole number" + got;
        const SettingLimits& l = s.limits;
        if (l.minimumExclusive && !(v > l.minimum))
            return flag + " must be greater than " + Number(l.minimum) + got;
        if (!l.minimumExclusive && v < l.minimum)
            return flag + " must be at least " + Number(l.minimum) + got;
        if (v > l.maximum) return flag + " must be at most " + Number(l.maximum) + got;
    }
    // Runs last, so a cross-check can rely on each value having passed its own limits. Of the
    // catalog's entries only the stairs set one.
    if (generator.checkTogether) return generator.checkTogether(values);
    return {};
}

}  // namespace procedural
