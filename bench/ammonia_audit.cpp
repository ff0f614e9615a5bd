// Compressed ammonia's Cp and its H's rise from the first state, against reference states read from
// standard input, one a line: T [K], P [bar], H - H(first state at that P) [MJ/kmol], Cp [kJ/kmol/K]
// (bench/ammonia_reference.py writes the reference's at 150 and 300 bar, 300-500 K). The model's
// state is its T-P flash (one fluid past Tc); prints each state and the largest errors below 0.95 Tc.
//   /usr/bin/python3 bench/ammonia_reference.py | build/bin/ammonia-audit
#include <cmath>
#include <cstdio>
#include <optional>

#include "jqp/components.h"
#include "jqp/flashing.h"
#include "jqp/mixtures.h"

int main() {
    const jqp::Component& c = jqp::Find("AMMONIA");
    const jqp::Components cs{&c};
    const jqp::flashing::Feed feed{cs, {1.0}};
    double t, bar, h, cp, lastBar = -1, h0 = 0, worstCp = 0, worstH = 0;
    while (std::scanf("%lf %lf %lf %lf", &t, &bar, &h, &cp) == 4) {
        const std::optional<jqp::flashing::State> s = jqp::flashing::FlashTP(feed, t - jqp::kCelsius, bar);
        if (!s) {
            std::printf("%5.0f K %5.0f bar  no flash\n", t, bar);
            continue;
        }
        const double P = bar * 1e5;
        const jqp::Phase ph = s->vf > 0.5 ? jqp::Phase::Vapour : jqp::Phase::Liquid;
        const double H = s->H() / 1e6, Cp = jqp::HeatCapacity(cs, {1.0}, ph, t, P).v / 1e3;
        if (bar != lastBar) lastBar = bar, h0 = H;
        const double dcp = Cp / cp - 1, dh = (H - h0) - h;
        if (!(t > 0.95 * c.tc)) worstCp = std::fmax(worstCp, std::fabs(dcp)), worstH = std::fmax(worstH, std::fabs(dh));
        std::printf("%5.0f K %5.0f bar  VF %.2f  Cp %7.1f ref %7.1f (%+6.1f%%)  H-H0 %7.3f ref %7.3f (%+6.3f)\n", t, bar, s->vf, Cp, cp,
                    100 * dcp, H - h0, h, dh);
    }
    std::printf("to 0.95 Tc: largest Cp error %.1f%%, H rise %.3f MJ/kmol\n", 100 * worstCp, worstH);
    return 0;
}
