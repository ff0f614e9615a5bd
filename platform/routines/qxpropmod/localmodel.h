// The local-model data sets of the local property module stand-in, the built-in reference model they
// are anchored to, and the registry that hands out their handles. The formulas: qxpropmod.cpp.
#pragma once
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qxpropmod {

using Vector = std::vector<double>;

inline constexpr double kZeroC = 273.15;        // K at 0 C
inline constexpr double kRefT = 25.0;           // C
inline constexpr double kRefP = 1.01325;        // bar
inline constexpr double kR = 8.314462618;       // kJ/kmol/K
inline constexpr double kRGas = 0.0831446262;   // bar m3/kmol/K

// Temperature slopes of the ln K models [K].
inline constexpr double kBVle = 3000.0, kBWater = 5000.0, kBLiquids = 500.0;
// Heat capacities: enthalpy slopes in GJ/kmol/K, the same in kJ/kmol/K for the entropies.
inline constexpr double kCpLiquid = 1.5e-4, kCpVapour = 4.0e-5, kCpWater = 7.5e-5;
// Relative thermal expansion of the liquid densities [1/K].
inline constexpr double kExpLiquid = 1.0e-3, kExpWater = 3.0e-4;

// Per-component constants of the reference model, by position i (from 0) in the component list.
double SaturationAt25(size_t i);    // bar: 2 / (1 + i)
double LiquidsKAt25(size_t i);      // (1 + i) / 2
double MolarWeight(size_t i);       // kg/kmol: 20 + 10 i
double EnthalpyShift(size_t i);     // GJ/kmol: 1e-3 i

// exp(b (1/t0K - 1/tK)) with temperatures in C.
double Arrhenius(double b, double t0, double t);

struct DataSet {
    int entry = 0;            // the fitting entry that made it
    double t0 = kRefT, p0 = kRefP;
    Vector x1, x2, y;         // reference compositions (liquid 1, liquid 2, vapour)
    Vector k1, k2, kll, mw;   // K-values of liquid 1 and 2, liquid-liquid K-values, molar weights
    double kw = 0, klw = 0;   // free-water K-value, liquid-water K-value
    double hl1 = 0, hl2 = 0, hv = 0, hw = 0;           // enthalpies, GJ/kmol
    double rhol1 = 0, rhol2 = 0, rhow = 0, rhov = 0;   // kg/m3 (liquids), kmol/m3 (vapour)
    double sl1 = 0, sl2 = 0, sv = 0, sw = 0;           // entropies, kJ/kmol/K
    std::vector<std::string> names;                    // the components the fit ran over; may be none
    double lock1 = 0, lock2 = 0;                       // the stability locks the fit returned
    size_t Size() const { return x1.size(); }
};

// What a fit was given. Compositions left empty follow the others (liquid 1 from the vapour, then
// equimolar; liquid 2 and the vapour from liquid 1); anchors left empty come from the reference model,
// and liquid 2's follow liquid 1's.
struct FitPoint {
    double t = kRefT, p = kRefP;
    size_t n = 0;
    Vector x1, x2, y;
    std::optional<Vector> k1, k2, kll, mw;
    std::optional<double> kw, klw, hl1, hl2, hv, hw, rhol1, rhol2, rhow, rhov, mwl1, sl1, sv, sw;
};

// The data set of a fit: the reference model at the point, with the given anchors in its place.
DataSet Anchor(const FitPoint& point, int entry);

// Compositions scaled to sum 1; false (and unchanged) when the sum is not positive.
bool Normalise(Vector& x);

// Data sets by handle. Handles are whole numbers from kFirstHandle up, so no default value of a
// handle variable names one, and each is handed out once: a handle whose data set was released names
// none again. A handle that names no data set reads the reference data set.
class Registry {
public:
    static constexpr double kFirstHandle = 1000001.0;
    static constexpr size_t kCapacity = 65536;   // data sets held at once
    static Registry& The();
    std::mutex& Lock() { return m_lock; }
    // Under the lock: the data set of a handle, or null.
    DataSet* Find(double handle);
    // Under the lock: stores a new data set; its handle, or nothing when the registry is full.
    std::optional<double> Add(DataSet set);
    // Under the lock: frees every data set held.
    void Release();
    size_t Held() const { return m_sets.size(); }

private:
    std::mutex m_lock;
    std::deque<DataSet> m_sets;
    double m_released = 0;   // data sets released so far: the first held has the handle after theirs
};

// The reference data set of n components at 25 C and 1.01325 bar, equimolar.
DataSet Reference(size_t n);

}  // namespace qxpropmod
