// The ties of the stream's forward and reverse property submodels: each statement, in a group of its
// own, makes a variable of element 1 of the selected array equal to one of the stream or its ports.
#include "material_common.h"
#include "ties.h"

using tessel::frame::EquationWriter;
using tessel::frame::Statement;
using namespace tessel::streams;
using R = QX_MATERIALSTREAM::Statements;

namespace {

// The forward solid case keeps its literal in lower case; the comparison ignores case.
constexpr Case kSolidForward{"solid-Only", Extra::None};

// The rows of a reverse submodel's feed ties.
struct FeedRows {
    const Statement &T, &P, &Z, &H;
};
// A reverse submodel's feed ties, of the rows Back<C>..., the submodel's composition Z and enthalpy H.
#define QX_BACK_FEED(C, Z, H) feed(FeedRows{R::Back##C##T, R::Back##C##P, R::Back##C##Z, R::Back##C##H}, m, m.Z, m.H, t)

// The ties of one submodel element, scalar and per component over the element's list * another set.
template <class Sub>
class Ties : public CheckedTies<Ties<Sub>> {
public:
    Ties(EquationWriter& e, Sub& sub) : CheckedTies<Ties<Sub>>(e), m_sub(sub) {}
    void scalar(const Statement& row, QX_VarParam& submodel, QX_VarParam& stream) {
        this->tie(row, submodel, stream);
    }
    template <class SubArray, class StreamArray>
    void each(const Statement& row, SubArray& submodel, const QX_SetValue& other, StreamArray& stream) {
        this->tieEach(row, Common(ComponentsOf(m_sub, this->m_e), other), submodel, stream);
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
        t.scalar(R::SolidT, m.T, T);
        t.scalar(R::SolidP, m.P, P);
        t.each(R::SolidX, m.X, inlet, IN_F.Z);
        t.scalar(R::SolidH, m.H, IN_F.H);
        t.scalar(R::SolidRHO, m.RHO, RHO);
    });
    TieCase(e, *this, kVapour, false, PVAP, [&](QX_PROPS_VAPOR& m, auto& t) {
        t.scalar(R::VapourT, m.T, T);
        t.scalar(R::VapourP, m.P, P);
        t.each(R::VapourY, m.Y, inlet, IN_F.Z);
        t.scalar(R::VapourH, m.H, IN_F.H);
        t.scalar(R::VapourRHO, m.RHO, RHO);
    });
    TieCase(e, *this, kElectrolyteVapour, false, PEVAP, [&](QX_PROPS_EFLASH& m, auto& t) {
        t.scalar(R::EVapourT, m.T, T);
        t.scalar(R::EVapourP, m.P, P);
        t.each(R::EVapourY, m.Y, inlet, IN_F.Z);
        t.scalar(R::EVapourHV, m.HV, IN_F.H);
        t.scalar(R::EVapourRHOV, m.RHOV, RHO);
    });
    TieCase(e, *this, kLiquid, false, PLIQ, [&](QX_PROPS_LIQUID& m, auto& t) {
        t.scalar(R::LiquidT, m.T, T);
        t.scalar(R::LiquidP, m.P, P);
        t.each(R::LiquidX, m.X, inlet, IN_F.Z);
        t.scalar(R::LiquidH, m.H, IN_F.H);
        t.scalar(R::LiquidRHO, m.RHO, RHO);
    });
    TieCase(e, *this, kElectrolyteLiquid, false, PELIQ, [&](QX_PROPS_EFLASH& m, auto& t) {
        t.scalar(R::ELiquidT, m.T, T);
        t.scalar(R::ELiquidP, m.P, P);
        t.each(R::ELiquidXS, m.XS, inlet, IN_F.Z);
        t.scalar(R::ELiquidRHOLS, m.RHOLS, RHO);
        t.scalar(R::ELiquidRHOL, m.RHOL, RHO_A);
        t.scalar(R::ELiquidHLS, m.HLS, IN_F.H);
        t.each(R::ELiquidGEN, m.GEN, own, GEN);
    });
    TieCase(e, *this, kLiquidWater, false, PLIQW,
            [&](QX_PROPS_LWE& m, auto& t) { TieLiquidWater<R>(*this, m, t, inlet, liquid1, liquid2); });
    TieCase(e, *this, kTwoPhase, false, PFLASH2, [&](QX_PROPS_FLASH2& m, auto& t) {
        TieTwoPhase<R>(*this, m, t, inlet, IN_F.Z, IN_F.H, liquid, vapour);
    });
    TieCase(e, *this, kElectrolyteTwoPhase, false, PEFLASH2, [&](QX_PROPS_EFLASH& m, auto& t) {
        t.scalar(R::EFlash2T, m.T, T);
        t.scalar(R::EFlash2P, m.P, P);
        t.each(R::EFlash2ZT, m.ZT, inlet, IN_F.Z);
        t.each(R::EFlash2XS, m.XS, liquid, X);
        t.each(R::EFlash2Y, m.Y, vapour, Y);
        t.scalar(R::EFlash2VF, m.VF, VF);
        t.scalar(R::EFlash2VFR, m.VFR, VFR);
        t.scalar(R::EFlash2LSF, m.LSF, LF);
        t.scalar(R::EFlash2HT, m.HT, IN_F.H);
        t.scalar(R::EFlash2RHOV, m.RHOV, RHOV);
        t.scalar(R::EFlash2RHOLS, m.RHOLS, RHOL);
        t.scalar(R::EFlash2RHOL, m.RHOL, RHO_A);
        t.scalar(R::EFlash2MWV, m.MWV, MWV);
        t.scalar(R::EFlash2MWLS, m.MWLS, MWL);
        t.each(R::EFlash2GEN, m.GEN, own, GEN);
    });
    auto threePhase = [&](const ThreePhaseTieRows& r, auto& m, auto& t) {
        TieThreePhase(r, *this, m, t, inlet, IN_F.Z, IN_F.H, vapour, liquid1, liquid2);
    };
    TieCase(e, *this, kFreeWater, false, PFLASH2W,
            [&](QX_PROPS_FLASH2W& m, auto& t) { threePhase(QX_THREE_PHASE_TIE_ROWS(R, FreeWater), m, t); });
    TieCase(e, *this, kThreePhase, false, PFLASH3,
            [&](QX_PROPS_FLASH3& m, auto& t) { threePhase(QX_THREE_PHASE_TIE_ROWS(R, Flash3), m, t); });
}

// The reverse submodel takes the state of what enters through the outlet; nothing of the stream takes
// its results.
void QX_MATERIALSTREAM::ReverseTies(EquationWriter& e) {
    const QX_SetValue& outlet = ComponentsOf(OUT_P, e);
    const QX_SetValue& own = ComponentsOf(*this, e);
    // Temperature, pressure, composition and enthalpy.
    auto feed = [&](const FeedRows& r, auto& m, auto& z, auto& h, auto& t) {
        t.scalar(r.T, m.T, OUT_P.TREV);
        t.scalar(r.P, m.P, P);
        t.each(r.Z, z, outlet, OUT_P.ZREV);
        t.scalar(r.H, h, OUT_P.HREV);
    };
    TieCase(e, *this, kSolid, true, PSOL_REV, [&](QX_PROPS_SOLID& m, auto& t) { QX_BACK_FEED(Solid, X, H); });
    TieCase(e, *this, kVapour, true, PVAP_REV, [&](QX_PROPS_VAPOR& m, auto& t) { QX_BACK_FEED(Vapour, Y, H); });
    TieCase(e, *this, kElectrolyteVapour, true, PEVAP_REV,
            [&](QX_PROPS_EFLASH& m, auto& t) { QX_BACK_FEED(EVapour, Y, HV); });
    TieCase(e, *this, kLiquid, true, PLIQ_REV, [&](QX_PROPS_LIQUID& m, auto& t) { QX_BACK_FEED(Liquid, X, H); });
    TieCase(e, *this, kElectrolyteLiquid, true, PELIQ_REV, [&](QX_PROPS_EFLASH& m, auto& t) {
        QX_BACK_FEED(ELiquid, XS, HLS);
        t.each(R::BackELiquidGEN, m.GEN, own, GEN);
    });
    TieCase(e, *this, kLiquidWater, true, PLIQW_REV,
            [&](QX_PROPS_LWE& m, auto& t) { QX_BACK_FEED(LiquidWater, Z, H); });
    TieCase(e, *this, kTwoPhase, true, PFLASH2_REV, [&](QX_PROPS_FLASH2& m, auto& t) { QX_BACK_FEED(Flash2, Z, H); });
    TieCase(e, *this, kElectrolyteTwoPhase, true, PEFLASH2_REV, [&](QX_PROPS_EFLASH& m, auto& t) {
        QX_BACK_FEED(EFlash2, ZT, HT);
        t.each(R::BackEFlash2GEN, m.GEN, own, GEN);
    });
    TieCase(e, *this, kFreeWater, true, PFLASH2W_REV,
            [&](QX_PROPS_FLASH2W& m, auto& t) { QX_BACK_FEED(FreeWater, Z, H); });
    TieCase(e, *this, kThreePhase, true, PFLASH3_REV, [&](QX_PROPS_FLASH3& m, auto& t) { QX_BACK_FEED(Flash3, Z, H); });
}
