// The routines' T-P flash over a fixed grid, to count its cost in instructions (bench/flash_instructions
// runs it under callgrind): an equimolar binary from 0.5 to 1.4 of its mole-weighted Tc in steps of
// 0.01 of it at 10, 50, 100, 200 and 300 bar, 455 flashes.
//   build/bin/flash-cost ETHANE N-OCTANE          (the flashes)
//   build/bin/flash-cost ETHANE N-OCTANE --none   (the start-up alone, to take off)
#include <cstdio>
#include <string>

#include "jqp/components.h"
#include "jqp/flashing.h"

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--none")) {
        std::fprintf(stderr, "usage: flash-cost A B [--none]\n");
        return 2;
    }
    for (int a = 1; a < 3; ++a)
        if (!jqp::Known(argv[a])) {
            std::fprintf(stderr, "flash-cost: no component named %s in the table\n", argv[a]);
            return 2;
        }
    const jqp::Components cs{&jqp::Find(argv[1]), &jqp::Find(argv[2])};
    const jqp::flashing::Feed feed{cs, {0.5, 0.5}};
    const double tm = 0.5 * (cs[0]->tc + cs[1]->tc);
    int flashes = 0, split = 0, failed = 0;
    if (argc == 3)
        for (double bar : {10.0, 50.0, 100.0, 200.0, 300.0})
            for (int k = 0; k <= 90; ++k) {
                const auto s = jqp::flashing::FlashTP(feed, tm * (0.5 + 0.01 * k) - jqp::kCelsius, bar);
                ++flashes;
                if (!s) ++failed;
                else if (s->vf > 0 && s->vf < 1) ++split;
            }
    std::printf("%d flashes, %d two-phase, %d failed\n", flashes, split, failed);
}
