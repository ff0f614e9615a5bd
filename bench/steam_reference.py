#!/usr/bin/python3
# IAPWS-95 (python3-iapws) reference states for build/bin/steam-audit: steam from 150 to 400 C every
# 10 C at 1 bar and 5 to 200 bar every 5 bar, vapour only (below Psat under Tc; every pressure above).
# With --dense, the fluid past the critical point instead: 375 to 500 C every 5 C at 225 to 300 bar
# every 25 bar, where one fluid goes over from a liquid's density to a gas's.
# One line a state: T [C], P [bar], H - H_ig at the same T [J/mol], Cp [J/mol/K], Z.
#   /usr/bin/python3 bench/steam_reference.py [--dense] | build/bin/steam-audit   (scripts/setup iapws installs the module)
import sys

from iapws import IAPWS95

TC = 647.096


def state(t, bar):
    T = t + 273.15
    w = IAPWS95(T=T, P=bar / 10)
    tau, delta = w.Tc / T, w.rho / w.rhoc
    r = w._phir(tau, delta)
    hdep = w.R * T * (tau * r["firt"] + delta * r["fird"]) * w.M
    print(f"{t} {bar} {hdep:.6g} {w.cp * w.M:.6g} {1 + delta * r['fird']:.6g}")


if "--dense" in sys.argv[1:]:
    for t in range(375, 501, 5):
        for bar in range(225, 301, 25):
            state(t, bar)
    sys.exit()
for t in range(150, 401, 10):
    T = t + 273.15
    psat = IAPWS95(T=T, x=1).P * 10 if T < TC else float("inf")
    for bar in [1] + list(range(5, 201, 5)):
        if bar < psat:
            state(t, bar)
