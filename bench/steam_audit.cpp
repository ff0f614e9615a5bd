// Steam's departures against reference states read from standard input, one a line: T [C], P [bar],
// H - H_ig at the same T [J/mol], Cp [J/mol/K], Z (bench/steam_reference.py writes IAPWS-95's from
// 150 to 400 C and 1 to 200 bar, vapour only). Counts the states whose H - H_ig is more than 3% or Cp
// more than 5% off, lists each such state (with `-v` every state), the worst ten by each, and the
// largest Z error.
//   /usr/bin/python3 bench/steam_reference.py | build/bin/steam-audit [-v]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "jqp/components.h"
#include "jqp/mixtures.h"
#include "jqp/realgas.h"

namespace {

struct Row {
    double t, bar, h, cp, z;       // the reference's
    double dh = 0.0, dcp = 0.0, dz = 0.0;   // the model's relative errors
};

}  // namespace

int main(int argc, char** argv) {
    const bool verbose = argc > 1 && std::strcmp(argv[1], "-v") == 0;
    const jqp::Components water{&jqp::Find("WATER")};
    std::vector<Row> rows;
    Row r{};
    while (std::scanf("%lf %lf %lf %lf %lf", &r.t, &r.bar, &r.h, &r.cp, &r.z) == 5) {
        const double T = r.t + jqp::kCelsius, P = r.bar * 1e5;
        const jqp::Departure d = jqp::VapourDeparture(water, {1.0}, T, P, false);
        const double cp = jqp::HeatCapacity(water, {1.0}, jqp::Phase::Vapour, T, P).v / 1e3;
        r.dh = d.h.v / 1e3 / r.h - 1, r.dcp = cp / r.cp - 1, r.dz = d.z / r.z - 1;
        rows.push_back(r);
    }
    int h = 0, cp = 0, either = 0;
    double zWorst = 0.0;
    const Row* zAt = nullptr;
    for (const Row& x : rows) {
        const bool badH = std::fabs(x.dh) > 0.03, badCp = std::fabs(x.dcp) > 0.05;
        h += badH, cp += badCp, either += badH || badCp;
        if (verbose || badH || badCp)
            std::printf("%5.0f C %5.0f bar  H-Hig %+7.2f%%%s  Cp %+7.2f%%%s  Z %+6.2f%%\n", x.t, x.bar, 100 * x.dh, badH ? "*" : " ",
                        100 * x.dcp, badCp ? "*" : " ", 100 * x.dz);
        if (std::fabs(x.dz) > zWorst) zWorst = std::fabs(x.dz), zAt = &x;
    }
    auto worst = [&](const char* what, double Row::*e) {
        std::vector<const Row*> by;
        for (const Row& x : rows) by.push_back(&x);
        std::sort(by.begin(), by.end(), [&](const Row* a, const Row* b) { return std::fabs(a->*e) > std::fabs(b->*e); });
        std::printf("worst %s:", what);
        for (size_t i = 0; i < by.size() && i < 10; ++i) std::printf(" %.0f C %.0f bar %+.1f%%;", by[i]->t, by[i]->bar, 100 * (by[i]->*e));
        std::printf("\n");
    };
    worst("H-Hig", &Row::dh);
    worst("Cp", &Row::dcp);
    if (zAt) std::printf("largest Z error %+.2f%% at %.0f C, %.0f bar\n", 100 * zAt->dz, zAt->t, zAt->bar);
    std::printf("%d states: %d outside (H-Hig beyond 3%%: %d, Cp beyond 5%%: %d)\n", static_cast<int>(rows.size()), either, h, cp);
    return 0;
}
