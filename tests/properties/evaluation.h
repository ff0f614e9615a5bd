// What the evaluation tests share: the property routines' documented model worked out here,
// independently of them, and a fixture that evaluates a model's equations through the routines at a
// state set from it: every residual vanishes there, and moving one variable upsets exactly the
// equations that depend on it.
#pragma once
#include <functional>
#include <ranges>
#include <string>
#include <vector>

#include "fixture.h"
#include "thermo.h"

namespace properties_test {

// ---- the test frame ------------------------------------------------------------------------------

constexpr double kZero = 1e-10;    // a residual at a consistent state
constexpr double kUpset = 1e-7;    // a residual a move has upset

// A composition over the mixture's components.
template <class Array>
void SetAll(Array& a, const Fractions& values, const Mixture& cs = kMixture) {
    for (size_t i = 0; i < values.size(); ++i) Set(a(cs[i].name), values[i]);
}

// A member of a model, or of the enclosing model a variant refers to.
template <class T>
T& Of(T& member) {
    return member;
}
template <class T>
T& Of(QX_External<T>& reference) {
    return *reference;
}

// A model with both phases set to a state, with both phases' properties over the components of cs.
template <class Model>
void SetBoundary(Model& m, const Boundary& b, const Mixture& cs = kMixture) {
    Set(m.T, b.t);
    Set(m.P, b.p);
    SetAll(m.X, b.x, cs);
    SetAll(m.Y, b.y, cs);
    SetAll(m.K, b.k, cs);
    Set(m.HL, LiquidH(b.x, b.t, b.p, cs));
    Set(m.HV, VapourH(b.y, b.t, b.p, cs));
    Set(m.RHOL, LiquidRho(b.x, b.t, cs));
    Set(m.RHOV, VapourRho(b.y, b.t, b.p, cs));
    Set(m.MWL, MolWeight(b.x, cs));
    Set(m.MWV, MolWeight(b.y, cs));
    Set(m.RHOML, LiquidRho(b.x, b.t, cs) * MolWeight(b.x, cs));
}

// The flash at a flashed state. The factor of an absent phase takes up the gap Equilibrium2 leaves
// between the sums of the compositions; a present phase's factor is 0.
template <class Flash>
void SetFlashed(Flash& m, const Flashed& f, const Mixture& cs = kMixture) {
    SetBoundary(m, f, cs);
    SetAll(m.Z, f.z, cs);
    Set(m.VF, f.vf);
    Set(m.LF, 1 - f.vf);
    const double gap = Total(f.x) - Total(f.y);
    const double vfactor = f.vf == 0 ? gap : 0.0, lfactor = f.vf == 1 ? -gap : 0.0;
    Set(m.VFACTOR, vfactor);
    Set(m.LFACTOR, lfactor);
    Set(m.ZFACTOR, 1.0);
    Set(m.VFR, f.vf - vfactor + lfactor);
    Set(m.H, f.vf * VapourH(f.y, f.t, f.p, cs) + (1 - f.vf) * LiquidH(f.x, f.t, f.p, cs));
}

// One variable moved: the equations it must upset, by key; every other must stay satisfied.
struct Move {
    const char* what;
    QX_VarParam* variable;
    double by;
    std::vector<std::string> upset;
};

class Evaluation : public PropertyTest {
protected:
    // Both passes, then the equations they wrote. An equation's key is its name, with [k] for the
    // k-th of several of one name (the per-component ones in component order); a move may name the
    // bare name for all of them.
    void Write(QX_ModelType& m);
    // Every residual zero at the current values; then each move upsets its equations alone, and
    // undoing it restores the state.
    void ExpectConsistent(const std::vector<Move>& moves);
    // Globals linked, the mixture's components set, assignments settled, both passes written.
    void Start(QX_ModelType& m, const Mixture& cs = kMixture);
    // The outputs of the procedure equations `which` picks set to what the routines give, as a solver
    // sets them: from their residuals.
    void Solve(const std::function<bool(const ztv::Equation&)>& which);

    ztv::Programs programs_;
    std::vector<std::string> keys_;

private:
    std::ranges::iota_view<size_t, size_t> Indices() const { return std::views::iota(size_t(0), keys_.size()); }
    // Whether a move's entry names equation k: its key, or its name for all of that name.
    bool Names(const std::string& entry, size_t k) const;
    void Check(const std::string& context, const std::vector<std::string>& upset);
};

}  // namespace properties_test
