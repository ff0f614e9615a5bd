// Pure steam's stability near and past its critical point: on a grid of 200-400 bar by 1 bar and
// 0.95-1.2 Tc by 0.001 Tc, counts the states where Cv or Cp is not positive or the density does not
// rise with P (P dZ/dP >= Z), for the vapour routine called as such (below Tc and above the vapour
// pressure that is the compressed liquid's absent vapour, counted apart) and for the phases a T-P
// flash finds vapour. With a count n, lists the first n faults past Tc or in a found vapour with Z,
// P dZ/dP and T dZ/dT (Cv = Cp + R (Z + T Z_T)^2 / (P Z_P - Z)).
//   build/bin/steam-stability [n]
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "jqp/components.h"
#include "jqp/flashing.h"
#include "jqp/mixtures.h"
#include "jqp/realgas.h"

int main(int argc, char** argv) {
    using namespace jqp;
    const int show = argc > 1 ? std::atoi(argv[1]) : 0;
    const Component& water = Find("WATER");
    const Components cs{&water};
    const flashing::Feed feed{cs, {1.0}};
    int states = 0, shown = 0;
    int absent = 0, absentFaults = 0, hot = 0, hotFaults = 0, found = 0, foundFaults = 0, near = 0, nearFaults = 0;
    for (int bar = 200; bar <= 400; ++bar)
        for (int i = 0; i <= 250; ++i) {
            const double tr = 0.95 + 0.001 * i, T = tr * water.tc, P = bar * kBar;
            ++states;
            const Departure d = VapourDeparture(cs, {1.0}, T, P);
            const double cv = HeatCapacityAtVolume(cs, {1.0}, Phase::Vapour, T, P).v;
            const double cp = HeatCapacity(cs, {1.0}, Phase::Vapour, T, P).v;
            const double z = d.zv.v, zP = P * d.zv.dP, zT = T * d.zv.dT;
            const bool fault = !(cv > 0 && cp > 0 && zP < z);
            const std::optional<flashing::State> s = flashing::FlashTP(feed, T - kCelsius, bar);
            const bool vapour = s && s->vf >= 0.5;
            if (vapour) {
                ++found, foundFaults += fault;
                if (bar >= 221 && bar <= 260 && T >= 646 && T <= 670) ++near, nearFaults += fault;
            }
            if (tr >= 1.0) ++hot, hotFaults += fault;
            else if (!vapour) ++absent, absentFaults += fault;
            if (fault && (tr >= 1.0 || vapour) && shown < show) {
                ++shown;
                std::printf("%3d bar %7.2f K (%.3f Tc)%s: Cv %9.1f Cp %9.1f kJ/kmol/K, Z %.4f, P Z_P %+.4f, T Z_T %+.4f\n", bar, T, tr,
                            vapour ? " found" : "      ", cv / 1e3, cp / 1e3, z, zP, zT);
            }
        }
    std::printf("%d states: faults past Tc %d of %d; in found vapours %d of %d (221-260 bar, 646-670 K: %d of %d); "
                "in absent vapours below Tc %d of %d\n",
                states, hotFaults, hot, foundFaults, found, nearFaults, near, absentFaults, absent);
}
