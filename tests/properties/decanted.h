// A free-water flash set to a state worked out from the routines' documented model.
#pragma once
#include "decant.h"
#include "evaluation.h"

namespace properties_test {

// The flash at a held state, with the phases' properties from the routines' model and the factor
// relations satisfied.
template <class Model>
void SetDecanted(Model& m, const Decanted& d) {
    const Mixture& cs = d.cs;
    const double hv = VapourH(d.y, d.t, d.p, cs), hl1 = LiquidH(d.x, d.t, d.p, cs), hl2 = LiquidH(kPure, d.t, d.p, kFreeWater);
    Set(Of(m.T), d.t);
    Set(Of(m.P), d.p);
    SetAll(Of(m.Y), d.y, cs);
    SetAll(Of(m.X1), d.x, cs);
    SetAll(Of(m.X2), d.x2, cs);
    SetAll(m.Z, d.z, cs);
    SetAll(m.YIN, d.y, cs);
    SetAll(m.K1, d.k, cs);
    Set(m.K1W, d.water < cs.size() ? d.k[d.water] : 0.0);
    Set(m.K2W, d.kw);
    Set(Of(m.VF), d.vf);
    Set(Of(m.LF1), d.Lf1());
    Set(Of(m.LF2), d.lf2);
    Set(Of(m.HV), hv);
    Set(Of(m.HL1), hl1);
    Set(Of(m.HL2), hl2);
    Set(m.H, d.vf * hv + d.Lf1() * hl1 + d.lf2 * hl2);
    Set(Of(m.RHOV), VapourRho(d.y, d.t, d.p, cs));
    Set(Of(m.MWV), MolWeight(d.y, cs));
    Set(m.RHOL1, LiquidRho(d.x, d.t, cs));
    Set(m.MWL1, MolWeight(d.x, cs));
    Set(m.RHOML1, LiquidRho(d.x, d.t, cs) * MolWeight(d.x, cs));
    Set(m.RHOL2, LiquidRho(kPure, d.t, kFreeWater));
    Set(m.RHOML2, LiquidRho(kPure, d.t, kFreeWater) * m.MWL2.v());
    Set(m.VFACTOR, d.vfactor);
    Set(m.L1FACTOR, d.l1factor);
    Set(m.L2FACTOR, d.l2factor);
    Set(m.ZFACTOR, 1.0);
    Set(m.VFR, d.vf - d.vfactor + 1000 * d.l1factor * d.l2factor);
}

}  // namespace properties_test
