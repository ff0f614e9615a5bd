// The fixture of the three-phase flash on an enclosing model's state, shared by its own tests and
// the tests of the three-phase family.
#pragma once
#include <memory>
#include <vector>

#include "three_phase_options.h"
#include "tessel/properties/flash3.h"
#include "tessel/properties/flash3_ext.h"

extern "C" QX_Containable* PROPS_FLASH3Factory();
extern "C" QX_Containable* PROPS_FLASH3_EXTFactory();

namespace properties_test::three_phase {

class ExtensionFlashTest : public PropertyTest {
protected:
    void TearDown() override {
        made_.clear();
        PropertyTest::TearDown();
    }
    template <class M>
    M& Own(QX_Containable* o) {
        made_.push_back(std::make_unique<Made<QX_GENERICMODEL>>(o));
        return dynamic_cast<M&>(**made_.back());
    }
    // The three-phase flash that holds the variant's state, sized over these components.
    QX_GENERICMODEL& Enclosing(const std::vector<const char*>& names) {
        auto& outer = Own<QX_GENERICMODEL>(PROPS_FLASH3Factory());
        ports_test::SetComponents(outer.m_ComponentList, names);
        outer.SetDims();
        return outer;
    }
    // The variant over the first n of kNames inside an enclosing flash, settled, then given the options
    // as a user sets them; the efficiency type is the enclosing model's.
    QX_PROPS_FLASH3_EXT& Make(size_t n, const Options& o = {}, const char* keys = nullptr) {
        ztv::ClearLog();
        QX_ModelType::m_stLastGroup = 0;
        const std::vector<const char*> names(kNames.begin(), kNames.begin() + std::ptrdiff_t(n));
        outer_ = &Enclosing(names);
        auto& m = Own<QX_PROPS_FLASH3_EXT>(PROPS_FLASH3_EXTFactory());
        LinkReferences(m, *outer_);
        if (keys) Fix(m.KEYCOMPS, keys);
        EXPECT_EQ(Prepare(m, names), 0);
        m.FLASHBASIS.SetFromText(QX_AttributeKind::Value, o.basis);
        m.PROPMODE.SetFromText(QX_AttributeKind::Value, o.mode);
        m.LLSTABILITYCHECK.SetFromText(QX_AttributeKind::Value, o.stability);
        m.PROPDAMPING.SetFromText(QX_AttributeKind::Value, o.damping);
        Member(*outer_, "EFFTYPE").SetFromText(QX_AttributeKind::Value, o.efficiency);
        return m;
    }
    std::vector<std::unique_ptr<Made<QX_GENERICMODEL>>> made_;
    QX_GENERICMODEL* outer_ = nullptr;
};

}  // namespace properties_test::three_phase
