// What the three-phase flashes' tests share: the options a user sets and their trace text, the
// components, the members' descriptions and registrations, the per-component assignments, and the
// statements a branch writes as "name group site torn", block by block.
#pragma once
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fixture.h"

namespace properties_test::three_phase {

struct Options {
    const char* basis = "Equation";
    const char* mode = "Rigorous";
    const char* polymer = "No";
    const char* stability = "On";
    const char* damping = "Off";
    const char* efficiency = "Vaporization";
};

inline std::string Describe(const Options& o) {
    return std::string(o.basis) + "/" + o.mode + "/" + o.polymer + "/" + o.stability + "/" + o.damping + "/" + o.efficiency;
}

inline bool Is(const char* value, const char* literal) { return KWValue::CompareCI(literal, value) == 0; }

inline const std::vector<const char*> kNames = {"WATER", "BENZENE", "METHANE"};

// The options as a user sets them on the flash's own members; a flash without a polymer option
// ignores that one, and one whose efficiency type is its holder's is given it by the caller.
template <class Flash>
void SetOptions(Flash& m, const Options& o) {
    m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, o.basis);
    m.PROPMODE.SetFromText(QX_AttributeKind::Value, o.mode);
    if constexpr (requires { m.POLYMERPROP; }) m.POLYMERPROP.SetFromText(QX_AttributeKind::Value, o.polymer);
    m.LLSTABILITYCHECK.SetFromText(QX_AttributeKind::Value, o.stability);
    m.PROPDAMPING.SetFromText(QX_AttributeKind::Value, o.damping);
    if constexpr (requires { m.EFFTYPE.SetFromText(QX_AttributeKind::Value, o.efficiency); })
        m.EFFTYPE.SetFromText(QX_AttributeKind::Value, o.efficiency);
}

// A test of a flash the factory makes over the first n of kNames, settled, then given the options.
template <class Flash, QX_Containable* (*Factory)()>
class FlashTest : public PropertyTest {
protected:
    Flash& Make(size_t n, const Options& o = {}, const char* keys = nullptr) {
        ztv::ClearLog();
        QX_ModelType::m_stLastGroup = 0;
        made_ = std::make_unique<Made<Flash>>(Factory());
        Flash& m = **made_;
        LinkGlobals(m);
        KWValue list = QX_StrSetValue(nullptr);
        for (size_t i = 0; i < n; ++i) list += kNames[i];
        m.m_ComponentList.Components().HostSetContents(list);
        if (keys) Fix(m.KEYCOMPS, keys);
        EXPECT_EQ(Settle(m), 0);
        SetOptions(m, o);
        return m;
    }
    void TearDown() override {
        made_.reset();
        PropertyTest::TearDown();
    }
    std::unique_ptr<Made<Flash>> made_;
};

struct Site {
    const char* name;
    int32_t id;         // 0: an equation of the model's own
    int fixed, each;    // how many: fixed + each per component
};
using Block = std::vector<Site>;

// The fits of the local models: the torn calls.
inline bool Fit(const std::string& name) { return name.starts_with("Loc_") && name.ends_with("_par"); }

// A block's statements over n components. The leading names take groups 1, 2, ... in their order,
// every other name the group after them.
inline void Put(std::vector<std::string>& out, const Block& block, size_t n, const std::vector<std::string>& leading) {
    for (const Site& s : block) {
        const std::string name = s.name;
        size_t group = 0;
        while (group < leading.size() && leading[group] != name) ++group;
        std::string line = name + " " + std::to_string(group + 1);
        if (s.id) line += " " + std::to_string(s.id) + " " + std::to_string(Fit(name));
        out.insert(out.end(), size_t(s.fixed) + size_t(s.each) * n, line);
    }
}

// The descriptions the three-phase flashes' members share: the globals, the limits and the options.
inline const std::map<std::string, std::string> kDescribed = {
    {"GLOBALFLASHBASIS", "Global flash calculation method"},
    {"GLOBALFLASHSMOOTHTOL", "Global tolerance for SmoothEquation flash"},
    {"GLOBALLLSTABILITYCHECK", "Check for liquid-liquid stability - requires tearing = Update"},
    {"GLOBALPROPDAMPING", "Flag for damping local property coefficients"},
    {"GLOBALPROPMODE", "Global property mode"},
    {"P_MAX", "Pressure upper limit (bar)"},
    {"P_MIN", "Pressure lower limit (bar)"},
    {"T_MAX", "Temperature upper limit (C)"},
    {"T_MIN", "Temperature lower limit (C)"},
    {"PROPMODE", "Property calculation method"},
    {"FLASHBASIS", "Basis for solving flash"},
    {"PROPDAMPING", "Local property damping flag"},
    {"FLASHSMOOTHTOL", "Tolerance for SmoothEquation Flash"},
    {"LLSTABILITYCHECK", "Check for liquid-liquid stability"},
    {"KEYCOMPS", "Key components"},
    {"LIQIDMETHOD", "Liquid phase identification method"},
    {"EFF1", "Liquid 1 component efficiency"},
    {"EFF2", "Liquid 2 component efficiency"},
};

// The registrations of a flash whose members come in `order`: its component list first, then each
// member with its description from kDescribed or `own` (a flash's own efficiency type), else none.
inline std::vector<std::string> Registered(std::span<const char* const> order,
                                           const std::map<std::string, std::string>& own = {}) {
    std::vector<std::string> out = {"|ComponentList|Component list|0|-"};
    for (const std::string name : order) {
        const auto mine = own.find(name), shared = kDescribed.find(name);
        const std::string text = mine != own.end() ? mine->second : shared != kDescribed.end() ? shared->second : "~";
        out.push_back("|" + name + "|" + text + "|0|-");
    }
    return out;
}

// An assignment to every component's element of an array, in the components' order.
inline void Each(std::vector<std::string>& out, const std::vector<const char*>& components, const char* array,
                 const char* attribute, const char* value, int number) {
    for (const char* c : components)
        out.push_back(std::string(array) + "(\"" + c + "\")." + attribute + "=" + value + "@" + std::to_string(number));
}

// The efficiencies fixed at 1 and the residuals at 0, per component, numbered on from `first`.
inline void FixedPerComponent(std::vector<std::string>& out, const std::vector<const char*>& components, int first) {
    for (const char* array : {"EFF1", "EFF2", "RESID"}) {
        Each(out, components, array, "SPEC", "spec:4", first++);
        Each(out, components, array, "VALUE", std::string_view(array) == "RESID" ? "0.0" : "1.0", first++);
    }
}

}  // namespace properties_test::three_phase
