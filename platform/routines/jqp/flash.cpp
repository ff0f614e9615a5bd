// Two-phase flashes and boiling points of the stand-in "jqp", on its own K-values: K_i(x, y) = gamma_i(x)
// Psat_i(T) phi_i^sat / (phi_i(T, P, y) P) exactly as KW55IF_jqid0kx gives them (equilibrium.h), the
// real vapour over a NRTL liquid. Units as at every entry: T in C, P in bar, H in GJ/kmol. The components are
// those of the list in whose bracket the call runs (current.h).
//
//   KW55IF_jqi2fe   (T, P, Z -> Y, X, VF, HV, HL)       the flash at T and P
//   KW55IF_jqi2ph   (P, H, Z -> T, VF, Y, X, HV, HL)    the T at which VF HV + (1 - VF) HL = H
//   KW55IF_jqi2th   (T, H, Z -> P, VF, Y, X, HV, HL)    the P at which VF HV + (1 - VF) HL = H
//   KW55IF_jqi2pv   (P, VF, Z -> T, Y, X, HV, HL)       the T at which the flash at T and P gives VF
//   KW55IF_jqi2tv   (T, VF, Z -> P, Y, X, HV, HL)       the P at which the flash at T and P gives VF
//   KW55IF_jqibtx   (P, X -> T)                         the bubble point: the T of the flash at VF = 0
//   KW55IF_jqidtx   (P, Y -> T)                         the dew point: the T of the flash at VF = 1
//   KW55IF_jqipfl2, KW55IF_jqip2ph, KW55IF_jqip2pv, KW55IF_jqip2tv   the polymer forms of jqi2fe, jqi2ph,
//                   jqi2pv and jqi2tv: the polymer attributes (zeroth moment, segment flows, second
//                   moment) follow Z and do not enter
// The composition given (Z, or X and Y of the boiling points) is used normalised to a sum of 1.
//
// The flash at T and P: with K_i at the liquid x and the vapour y, the vapour fraction VF is 0 when
// sum K_i z_i <= 1, 1 when sum z_i / K_i <= 1, and otherwise the root in (0, 1) of the Rachford-Rice
// function sum z_i (K_i - 1) / (1 + VF (K_i - 1)); then x_i = z_i / (1 + VF (K_i - 1)) and y_i = K_i x_i.
// Successive substitution of x and y together, from x = y = z, to a fixed point (damped when its steps
// grow; where it is slow or unstable, as in strongly non-ideal liquids, Newton's method on the
// substitution). So a
// liquid gives VF = 0, X = Z and Y_i = K_i z_i, a vapour VF = 1, Y = Z and X_i = z_i / K_i, and Y = K X
// holds in every case: the composition of an absent phase does not sum to 1. A feed of one component
// (the others absent) boils within a window about its saturation, |ln K| < 5e-5 (1.4e-3 K for water
// at 1 atm; narrower toward the critical point, where ln K hardly moves, so that it stays about 1e-4
// of P either side: flashing.h, WindowOf): VF rises linearly in ln K across it, X = Z below K = 1
// and Y = Z above it (flashing.h, Saturated), so that the flash's enthalpy is continuous and rises
// with T through the boiling point. Pure water past Tc, one fluid, has no window: VF 1 where its
// vapour curve carried past Tc lies above P, else 0.
// HV and HL are what KW55IF_jqidvhx and KW55IF_jqidlhx give at T, P and the returned Y and X.
// At a given VF (jqi2pv, jqi2tv and the boiling points) the same substitution of x and y runs around
// the T or P that zeroes the Rachford-Rice function at that VF for the K-values of the current x and y;
// a feed of
// one component is flashed at the T or P where its window gives that VF (its bubble and dew points
// are the window's edges), so that the flash at T and P there gives the same state.
// At a given H the T or P is sought with a flash at T and P at every step (a pure component's within
// its window, where the flash at T and P returns the same state). Where the enthalpy jumps there
// between phases of one composition (an azeotrope), VF takes the lever rule between them,
// VF = (H - HL) / (HV - HL); a jump between other phases fails.
// Roots are bracketed by steps that double outwards from 25 C (1 bar) in the direction the enthalpy or
// the Rachford-Rice function moves, within T from 1 K above the lowest temperature at which every
// vapour pressure is defined to 2000 K, and P from 1e-8 to 1e8 bar; then narrowed to the last bits.
// Compositions converge to 1e-13 relative, so that differences of the results are derivatives.
// The outputs handed in (the last solution) are not read: a result depends on the inputs alone.
//
// Failures (status -1): a composition that has a negative or no positive element, or is not over the
// list's components (the output arrays included); T at which a vapour pressure is not defined, P <= 0,
// VF outside [0, 1]; a T, P or H for which no root can be bracketed; no convergence.
#include <cstdint>
#include <optional>

#include "flashing.h"

using jqp::flashing::Feed;
using jqp::flashing::Given;
using jqp::flashing::ReadFeed;
using jqp::flashing::State;
using routines::Invocation;

namespace {

// ---- the entries --------------------------------------------------------------------------------------

// Writes Y from output value `at`, then X, then (at `h`) HV and HL.
void PutPhases(Invocation& call, const State& s, int64_t at, int64_t h) {
    const int64_t n = int64_t(s.x.size());
    for (int64_t i = 0; i < n; ++i) {
        call.Output(at + i, s.y[size_t(i)]);
        call.Output(at + n + i, s.x[size_t(i)]);
    }
    call.Output(h, s.hv * jqp::kGJ);
    call.Output(h + 1, s.hl * jqp::kGJ);
}

// T, P and Z: Y, X, VF, HV, HL.
void AtTP(Invocation& call) {
    Feed feed;
    if (!ReadFeed(call, 2, 2, feed)) return;
    const std::optional<State> s = jqp::flashing::FlashTP(feed, call.Real(0), call.Real(1));
    if (!s || !jqp::flashing::Finite(*s)) return call.Fail();
    const int64_t n = int64_t(s->x.size());
    PutPhases(call, *s, 0, 2 * n + 1);
    call.Output(2 * n, s->vf);
}

// P (or T), H and Z: T (or P), VF, Y, X, HV, HL.
void AtH(Invocation& call, Given given) {
    Feed feed;
    if (!ReadFeed(call, 2, 2, feed)) return;
    const std::optional<State> s = jqp::flashing::FlashAtH(feed, given, call.Real(0), call.Real(1) / jqp::kGJ);
    if (!s || !jqp::flashing::Finite(*s)) return call.Fail();
    call.Output(0, given == Given::P ? s->t : s->p);
    call.Output(1, s->vf);
    PutPhases(call, *s, 2, 2 * int64_t(s->x.size()) + 2);
}

// P (or T), VF and Z: T (or P), Y, X, HV, HL.
void AtVF(Invocation& call, Given given) {
    Feed feed;
    if (!ReadFeed(call, 2, 2, feed)) return;
    const double vf = call.Real(1);
    const std::optional<State> s = vf >= 0 && vf <= 1 ? jqp::flashing::FlashAtVF(feed, given, call.Real(0), vf) : std::nullopt;
    if (!s || !jqp::flashing::Finite(*s)) return call.Fail();
    call.Output(0, given == Given::P ? s->t : s->p);
    PutPhases(call, *s, 1, 2 * int64_t(s->x.size()) + 1);
}

// P and a composition: the T at which it is the liquid (vf 0) or the vapour (vf 1) of the flash.
void BoilingPoint(Invocation& call, double vf) {
    Feed feed;
    if (!ReadFeed(call, 1, 0, feed)) return;
    const std::optional<State> s = jqp::flashing::FlashAtVF(feed, Given::P, call.Real(0), vf);
    if (!s || !jqp::flashing::Finite(*s)) return call.Fail();
    call.Output(0, s->t);
}

constexpr routines::Shape kFlash{.outputArgs = 5, .outputDims = 2};
constexpr routines::Shape kFlashH{.outputArgs = 6, .outputDims = 2};

}  // namespace

#define JQP_FLASH(entry, shape, flash)                      \
    ROUTINE_API void entry(ROUTINE14_PARAMS) {               \
        Invocation call(#entry, shape, ROUTINE14_ARGS);      \
        flash;                                               \
    }

JQP_FLASH(KW55IF_jqi2fe, kFlash, AtTP(call))
JQP_FLASH(KW55IF_jqipfl2, kFlash, AtTP(call))
JQP_FLASH(KW55IF_jqi2ph, kFlashH, AtH(call, Given::P))
JQP_FLASH(KW55IF_jqip2ph, kFlashH, AtH(call, Given::P))
JQP_FLASH(KW55IF_jqi2th, kFlashH, AtH(call, Given::T))
JQP_FLASH(KW55IF_jqi2pv, kFlash, AtVF(call, Given::P))
JQP_FLASH(KW55IF_jqip2pv, kFlash, AtVF(call, Given::P))
JQP_FLASH(KW55IF_jqi2tv, kFlash, AtVF(call, Given::T))
JQP_FLASH(KW55IF_jqip2tv, kFlash, AtVF(call, Given::T))
JQP_FLASH(KW55IF_jqibtx, {}, BoilingPoint(call, 0.0))
JQP_FLASH(KW55IF_jqidtx, {}, BoilingPoint(call, 1.0))
