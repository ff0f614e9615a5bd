// The ties of the stream's forward and reverse property submodels: each statement n, in group n, makes
// a variable of element 1 of the selected array equal to one of the stream or its ports.
#include "material_common.h"
#include "ties.h"

using tessel::frame::EquationWriter;
using namespace tessel::streams;

namespace {

// The forward solid case keeps its literal in lower case; the comparison ignores case.
constexpr Case kSolidForward{"solid-Only", Extra::None};

// The ties of one submodel element, scalar and per component over the element's list * another set;
// statement n in group n.
template <class Sub>
class Ties : public CheckedTies<Ties<Sub>> {
public:
    Ties(EquationWriter& e, Sub& sub) : CheckedTies<Ties<Sub>>(e), m_sub(sub) {}
    void scalar(int n, QX_VarParam& submodel, QX_VarParam& stream) { this->tie(n, n, submodel, stream); }
    template <class SubArray, class StreamArray>
    void each(int n, SubArray& submodel, const QX_SetValue& other, StreamArray& stream) {
        this->tieEach(n, n, Common(ComponentsOf(m_sub, this->m_e), other), submodel, stream);
    }

private:
    Sub& m_sub;
};

// The ties of a case when the options select it: none otherwise; the pass fails when the array lacks
// element 1 or a row names an element that is not there.
template <class Sub, class Rows>
void TieCase(EquationWriter& e, QX_MATERIALSTREAM& s, const Case& c, bool reverse, QX_ARRAY_I<Sub, Sub>& array,
             Rows&& rows) {
    if (!Selected(s, c, reverse, e)) return;
    Sub* sub = ElementOne(array);
    if (!sub) return e.fail(tessel::ports::kMissingSubmodel);
    Ties<Sub> t(e, *sub);
    if (!t.write([&](Ties<Sub>& w) { rows(*sub, w); })) e.fail(tessel::ports::kUnresolvedReference);
}

}  // namespace

void QX_MATERIALSTREAM::ForwardTies(EquationWriter& e) {
    const QX_SetValue& inlet = ComponentsOf(IN_F, e);
    const QX_SetValue& own = ComponentsOf(*this, e);
    const QX_SetValue& vapour = e.val(VCOMPS);
    const QX_SetValue& liquid = e.val(LCOMPS);
    const QX_SetValue& liquid1 = e.val(L1COMPS);
    const QX_SetValue& liquid2 = e.val(L2COMPS);

    TieCase(e, *this, kSolidForward, false, PSOL, [&](QX_PROPS_SOLID& m, auto& t) {
        t.scalar(1, m.T, T);
        t.scalar(2, m.P, P);
        t.each(3, m.X, inlet, IN_F.Z);
        t.scalar(4, m.H, IN_F.H);
        t.scalar(5, m.RHO, RHO);
    });
    TieCase(e, *this, kVapour, false, PVAP, [&](QX_PROPS_VAPOR& m, auto& t) {
        t.scalar(6, m.T, T);
        t.scalar(7, m.P, P);
        t.each(8, m.Y, inlet, IN_F.Z);
        t.scalar(9, m.H, IN_F.H);
        t.scalar(10, m.RHO, RHO);
    });
    TieCase(e, *this, kElectrolyteVapour, false, PEVAP, [&](QX_PROPS_EFLASH& m, auto& t) {
        t.scalar(11, m.T, T);
        t.scalar(12, m.P, P);
        t.each(13, m.Y, inlet, IN_F.Z);
        t.scalar(14, m.HV, IN_F.H);
        t.scalar(15, m.RHOV, RHO);
    });
    TieCase(e, *this, kLiquid, false, PLIQ, [&](QX_PROPS_LIQUID& m, auto& t) {
        t.scalar(16, m.T, T);
        t.scalar(17, m.P, P);
        t.each(18, m.X, inlet, IN_F.Z);
        t.scalar(19, m.H, IN_F.H);
        t.scalar(20, m.RHO, RHO);
    });
    TieCase(e, *this, kElectrolyteLiquid, false, PELIQ, [&](QX_PROPS_EFLASH& m, auto& t) {
        t.scalar(21, m.T, T);
        t.scalar(22, m.P, P);
        t.each(23, m.XS, inlet, IN_F.Z);
        t.scalar(24, m.RHOLS, RHO);
        t.scalar(25, m.RHOL, RHO_A);
        t.scalar(26, m.HLS, IN_F.H);
        t.each(27, m.GEN, own, GEN);
    });
    TieCase(e, *this, kLiquidWater, false, PLIQW, [&](QX_PROPS_LWE& m, auto& t) {
        t.scalar(28, m.T, T);
        t.scalar(29, m.P, P);
        t.each(30, m.Z, inlet, IN_F.Z);
        t.each(31, m.X1, liquid1, X1);
        t.each(32, m.X2, liquid2, X2);
        t.scalar(33, m.LF1, LF1);
        t.scalar(34, m.LF2, LF2);
        t.scalar(35, m.H, IN_F.H);
        t.scalar(36, m.RHOL1, RHOL1);
        t.scalar(37, m.RHOL2, RHOL2);
        t.scalar(38, m.MWL1, MWL1);
        t.scalar(39, m.MWL2, MWL2);
    });
    TieCase(e, *this, kTwoPhase, false, PFLASH2, [&](QX_PROPS_FLASH2& m, auto& t) {
        t.scalar(40, m.T, T);
        t.scalar(41, m.P, P);
        t.each(42, m.Z, inlet, IN_F.Z);
        t.each(43, m.X, liquid, X);
        t.each(44, m.Y, vapour, Y);
        t.scalar(45, m.VF, VF);
        t.scalar(46, m.VFR, VFR);
        t.scalar(47, m.LF, LF);
        t.scalar(48, m.H, IN_F.H);
        t.scalar(49, m.RHOV, RHOV);
        t.scalar(50, m.RHOL, RHOL);
        t.scalar(51, m.MWV, MWV);
        t.scalar(52, m.MWL, MWL);
    });
    TieCase(e, *this, kElectrolyteTwoPhase, false, PEFLASH2, [&](QX_PROPS_EFLASH& m, auto& t) {
        t.scalar(53, m.T, T);
        t.scalar(54, m.P, P);
        t.each(55, m.ZT, inlet, IN_F.Z);
        t.each(56, m.XS, liquid, X);
        t.each(57, m.Y, vapour, Y);
        t.scalar(58, m.VF, VF);
        t.scalar(59, m.VFR, VFR);
        t.scalar(60, m.LSF, LF);
        t.scalar(61, m.HT, IN_F.H);
        t.scalar(62, m.RHOV, RHOV);
        t.scalar(63, m.RHOLS, RHOL);
        t.scalar(64, m.RHOL, RHO_A);
        t.scalar(65, m.MWV, MWV);
        t.scalar(66, m.MWLS, MWL);
        t.each(67, m.GEN, own, GEN);
    });
    // The free-water and three-phase flashes tie the same members in the same order.
    auto threePhase = [&](int n, auto& m, auto& t) {
        t.scalar(n, m.T, T);
        t.scalar(n + 1, m.P, P);
        t.each(n + 2, m.Z, inlet, IN_F.Z);
        t.each(n + 3, m.X1, liquid1, X1);
        t.each(n + 4, m.X2, liquid2, X2);
        t.each(n + 5, m.Y, vapour, Y);
        t.scalar(n + 6, m.VF, VF);
        t.scalar(n + 7, m.VFR, VFR);
        t.scalar(n + 8, m.LF1, LF1);
        t.scalar(n + 9, m.LF2, LF2);
        t.scalar(n + 10, m.H, IN_F.H);
        t.scalar(n + 11, m.RHOV, RHOV);
        t.scalar(n + 12, m.RHOL1, RHOL1);
        t.scalar(n + 13, m.RHOL2, RHOL2);
        t.scalar(n + 14, m.MWV, MWV);
        t.scalar(n + 15, m.MWL1, MWL1);
        t.scalar(n + 16, m.MWL2, MWL2);
    };
    TieCase(e, *this, kFreeWater, false, PFLASH2W, [&](QX_PROPS_FLASH2W& m, auto& t) { threePhase(68, m, t); });
    TieCase(e, *this, kThreePhase, false, PFLASH3, [&](QX_PROPS_FLASH3& m, auto& t) { threePhase(85, m, t); });
}

// The reverse submodel takes the state of what enters through the outlet; nothing of the stream takes
// its results.
void QX_MATERIALSTREAM::ReverseTies(EquationWriter& e) {
    const QX_SetValue& outlet = ComponentsOf(OUT_P, e);
    const QX_SetValue& own = ComponentsOf(*this, e);
    // Temperature, pressure, composition and enthalpy, statements n to n + 3.
    auto feed = [&](int n, auto& m, auto& z, auto& h, auto& t) {
        t.scalar(n, m.T, OUT_P.TREV);
        t.scalar(n + 1, m.P, P);
        t.each(n + 2, z, outlet, OUT_P.ZREV);
        t.scalar(n + 3, h, OUT_P.HREV);
    };
    TieCase(e, *this, kSolid, true, PSOL_REV, [&](QX_PROPS_SOLID& m, auto& t) { feed(102, m, m.X, m.H, t); });
    TieCase(e, *this, kVapour, true, PVAP_REV, [&](QX_PROPS_VAPOR& m, auto& t) { feed(106, m, m.Y, m.H, t); });
    TieCase(e, *this, kElectrolyteVapour, true, PEVAP_REV,
            [&](QX_PROPS_EFLASH& m, auto& t) { feed(110, m, m.Y, m.HV, t); });
    TieCase(e, *this, kLiquid, true, PLIQ_REV, [&](QX_PROPS_LIQUID& m, auto& t) { feed(114, m, m.X, m.H, t); });
    TieCase(e, *this, kElectrolyteLiquid, true, PELIQ_REV, [&](QX_PROPS_EFLASH& m, auto& t) {
        feed(118, m, m.XS, m.HLS, t);
        t.each(122, m.GEN, own, GEN);
    });
    TieCase(e, *this, kLiquidWater, true, PLIQW_REV, [&](QX_PROPS_LWE& m, auto& t) { feed(123, m, m.Z, m.H, t); });
    TieCase(e, *this, kTwoPhase, true, PFLASH2_REV, [&](QX_PROPS_FLASH2& m, auto& t) { feed(127, m, m.Z, m.H, t); });
    TieCase(e, *this, kElectrolyteTwoPhase, true, PEFLASH2_REV, [&](QX_PROPS_EFLASH& m, auto& t) {
        feed(131, m, m.ZT, m.HT, t);
        t.each(135, m.GEN, own, GEN);
    });
    TieCase(e, *this, kFreeWater, true, PFLASH2W_REV,
            [&](QX_PROPS_FLASH2W& m, auto& t) { feed(136, m, m.Z, m.H, t); });
    TieCase(e, *this, kThreePhase, true, PFLASH3_REV, [&](QX_PROPS_FLASH3& m, auto& t) { feed(140, m, m.Z, m.H, t); });
}
