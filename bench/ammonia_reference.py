#!/usr/bin/python3
# Reference states of compressed ammonia for build/bin/ammonia-audit from python3-iapws's ammonia
# equation of state (module iapws.ammonia): 300 to 500 K every 10 K at 150 and 300 bar. One line a
# state: T [K], P [bar], H - H(300 K) at that P [MJ/kmol], Cp [kJ/kmol/K].
from iapws.ammonia import NH3

M = 17.03
for bar in (150, 300):
    h0 = NH3(T=300, P=bar / 10).h
    for T in range(300, 501, 10):
        s = NH3(T=T, P=bar / 10)
        print(f"{T} {bar} {(s.h - h0) * M / 1e3:.6g} {s.cp * M:.6g}")
