// What the three-phase flashes' statement tests share: the options a user sets and their trace text,
// the components, and the statements a branch writes as "name group site torn", block by block.
#pragma once
#include <memory>
#include <string>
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

}  // namespace properties_test::three_phase
