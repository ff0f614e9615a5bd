// The identifier the host receives with each procedure call's equations, for every call site whose
// identifier is known: one row per site with its type, the options that reach it, the call's name and
// the identifier, read from the driver's description. Within a run, the name carries that identifier
// alone and the identifier that name alone.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "driver.h"

namespace {

using host_test::Hosts;
using host_test::Result;
using json = nlohmann::json;
using Options = std::vector<std::string>;

struct Row {
    std::string type;
    Options options;   // --set PATH=VALUE
    std::string name;
    int64_t id;
};

// Every run has the electrolyte's components, which the other types take as well.
constexpr const char* kComponents = "WATER,NA+,CL-,NACL,H+,OH-";

// A sensor asking for one property, on a phase of the stream with the phase properties on.
Options Sensor(const char* property, const char* phase, const char* phases, const char* polymer) {
    return {std::string("PROPERTYLIST=") + property, std::string("PROPPHASE=") + phase,
            std::string("VALIDPHASES=") + phases, "CALCPHASEPROPS=Yes", std::string("POLYMER_IN_STREAM=") + polymer};
}
Options With(Options options, const Options& more) {
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// One reaction R1 of the global configuration, its heat of reaction taken in the liquid or the vapour.
const Options kLiquidReaction = {"IRXNCFG.RXNSET=R1", "IRXNCFG.RXNPARAM(\"R1\").PHASE_DH=Liquid",
                                 "PROPOPTION=Rigorous"};
const Options kVapourReaction = {"IRXNCFG.RXNSET=R1", "IRXNCFG.RXNPARAM(\"R1\").PHASE_DH=Vapor", "PROPOPTION=Rigorous"};
// The chemistry: NaCl dissolving and water dissociating in equilibrium.
const Options kSaltChemistry = {
    "CHEM.NRXN=1,2", "CHEM.NSRXN=1", "CHEM.RXN_TYPE(1)=Salt", "CHEM.REAC(1)=NACL", "CHEM.PROD(1)=NA+,CL-",
    "CHEM.STOIC(1,\"NACL\")=-1", "CHEM.STOIC(1,\"NA+\")=1", "CHEM.STOIC(1,\"CL-\")=1", "CHEM.RXN_TYPE(2)=Equil",
    "CHEM.REAC(2)=WATER", "CHEM.PROD(2)=H+,OH-", "CHEM.STOIC(2,\"WATER\")=-1", "CHEM.STOIC(2,\"H+\")=1",
    "CHEM.STOIC(2,\"OH-\")=1", "CHEM.CTYPE(\"NACL\")=Salt", "CHEM.CTYPE(\"NA+\")=Ion", "CHEM.CTYPE(\"CL-\")=Ion",
    "CHEM.CTYPE(\"H+\")=Ion", "CHEM.CTYPE(\"OH-\")=Ion", "CHEM.CSALT(\"NACL\")=1"};
// A stream with a conventional-solid substream and no inlet.
const Options kSolidSubstream = {"SOLIDSPRESENT=Yes", "CISOLID=1"};
// A custom reaction asking for the saturation pressures, or for the pH of its three liquids, with the
// reaction model's elements its rate reads.
const Options kCustomRate = {"IRXN=R1",
                             "IRXNCFG.RXNSET=R1",
                             "IRXNCFG.RXNPARAM(\"R1\").RXNCLASS=Custom",
                             "ICFG=1",
                             "IRXNCFGMODEL(1).POWMETHOD=Standard",
                             "K(\"R1\")=1",
                             "KREV(\"R1\")=0",
                             "DRVFORCETERM(\"R1\")=1",
                             "DRVFORCETERMREV(\"R1\")=0",
                             "RATE(\"R1\")=0"};
const Options kSaturationPressures = With(kCustomRate, {"IRXNCFG.RXNPARAM(\"R1\").CUSTOM(1).CALCULATEPSAT=1"});
const Options kPhValues = With(kCustomRate, {"IRXNCFG.RXNPARAM(\"R1\").PHASE=Liquid",
                                             "IRXNCFG.RXNPARAM(\"R1\").CUSTOM(1).CALCULATEPH=1",
                                             "IRXNCFG.RXNPARAM(\"R1\").CUSTOM(1).LIQUIDPHASE=1",
                                             "IRXNCFG.RXNPARAM(\"R1\").CUSTOM(1).L1PHASE=1",
                                             "IRXNCFG.RXNPARAM(\"R1\").CUSTOM(1).L2PHASE=1"});

// Describes each type once per set of options, in one driver, and checks each row's site.
void ExpectSites(const std::vector<Row>& rows) {
    std::vector<std::pair<std::string, Options>> runs;
    std::vector<size_t> runOf;
    for (const Row& r : rows) {
        size_t k = 0;
        while (k < runs.size() && (runs[k].first != r.type || runs[k].second != r.options)) ++k;
        if (k == runs.size()) runs.push_back({r.type, r.options});
        runOf.push_back(k);
    }
    std::vector<std::vector<std::string>> invocations;
    for (const auto& [type, options] : runs) {
        std::vector<std::string> args = {"describe", type, "--components", kComponents, "--json"};
        for (const std::string& o : options) args.insert(args.end(), {"--set", o});
        invocations.push_back(args);
    }
    const std::vector<Result> results = Hosts(invocations);
    std::vector<std::map<std::string, std::set<int64_t>>> idsOf(runs.size());
    std::vector<std::map<int64_t, std::set<std::string>>> namesOf(runs.size());
    for (size_t k = 0; k < runs.size(); ++k) {
        ASSERT_EQ(results[k].status, 0) << runs[k].first << "\n" << results[k].err;
        const json described = json::parse(results[k].out);
        for (const json& e : described["equations"]) {
            if (!e.contains("site")) continue;
            idsOf[k][e["name"]].insert(e["site"].get<int64_t>());
            namesOf[k][e["site"].get<int64_t>()].insert(e["name"].get<std::string>());
        }
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        std::string options;
        for (const std::string& o : r.options) options += " " + o;
        SCOPED_TRACE(r.type + options + " " + r.name);
        EXPECT_EQ(idsOf[runOf[i]][r.name], std::set<int64_t>{r.id});
        EXPECT_EQ(namesOf[runOf[i]][r.id], std::set<std::string>{r.name});
    }
}

// The molar enthalpies of the phases, of the free water and of the reaction mixtures.
TEST(CallSiteIds, Enthalpy) {
    ExpectSites({
        {"PROPS_LIQUID", {}, "Rig_enth_mol_liq", 181868896},
        {"PROPS_LIQUID_EXT", {}, "Rig_enth_mol_liq", 181871136},
        {"PROPS_LIQ_ENTR", {}, "Rig_enth_mol_liq", 181880096},
        {"PROPS_VAPOR", {}, "Rig_enth_mol_vap", 181875728},
        {"PROPS_BUB2", {}, "Rig_enth_mol_vap", 184040144},
        {"PROPS_BUB2", {}, "Rig_enth_mol_liq1", 184041600},
        {"PROPS_DEW2", {}, "Rig_enth_mol_vap", 184041040},
        {"PROPS_DEW2", {}, "Rig_enth_mol_liq1", 184039696},
        {"PROPS_FLASH2", {}, "Rig_enth_mol_vap", 181886592},
        {"PROPS_FLASH2", {}, "Rig_enth_mol_liq", 181889056},
        {"PROPS_FLASH2_EXT", {}, "Rig_enth_mol_vap", 181894432},
        {"PROPS_FLASH2_EXT", {}, "Rig_enth_mol_liq", 181893088},
        {"PROPS_FLASH2_ENTR", {}, "Rig_enth_mol_vap", 181910560},
        {"PROPS_FLASH2_ENTR", {}, "Rig_enth_mol_liq", 181905296},
        {"PROPS_FLASH2W", {}, "Rig_enth_mol_vap", 181831936},
        {"PROPS_FLASH2W", {}, "Rig_enth_mol_liq2", 181826560},
        {"PROPS_FLASH2W", {}, "Rig_enth_mol_liq1", 181829696},
        {"PROPS_FLASH2W_EXT", {}, "Rig_enth_mol_vap", 184115184},
        {"PROPS_FLASH2W_EXT", {}, "Rig_enth_mol_liq1", 184115296},
        {"PROPS_FLASH2W_EXT", {}, "Rig_enth_mol_liq2", 184118544},
        {"PROPS_FLASH2W_ENTR", {}, "Rig_enth_mol_vap", 184129072},
        {"PROPS_FLASH2W_ENTR", {}, "Rig_enth_mol_liq2", 184133552},
        {"PROPS_FLASH2W_ENTR", {}, "Rig_enth_mol_liq1", 184131984},
        {"PROPS_FLASH3", {}, "Rig_enth_mol_vap", 181786128},
        {"PROPS_FLASH3", {}, "Rig_enth_mol_liq1", 181783216},
        {"PROPS_FLASH3", {}, "Rig_enth_mol_liq2", 181783888},
        {"PROPS_FLASH3_EXT", {}, "Rig_enth_mol_vap", 181798000},
        {"PROPS_FLASH3_EXT", {}, "Rig_enth_mol_liq1", 181800576},
        {"PROPS_FLASH3_EXT", {}, "Rig_enth_mol_liq2", 181800128},
        {"PROPS_FLASH3_ENTR", {}, "Rig_enth_mol_vap", 181815584},
        {"PROPS_FLASH3_ENTR", {}, "Rig_enth_mol_liq1", 181811552},
        {"PROPS_FLASH3_ENTR", {}, "Rig_enth_mol_liq2", 181811216},
        {"PROPS_LLE", {}, "Rig_enth_mol_liq1", 184015168},
        {"PROPS_LLE", {}, "Rig_enth_mol_liq2", 184018080},
        {"PROPS_LLE_EXT", {}, "Rig_enth_mol_liq1", 184025360},
        {"PROPS_LLE_EXT", {}, "Rig_enth_mol_liq2", 184026256},
        {"PROPS_LWE", {}, "Rig_enth_mol_liq2", 184135568},
        {"PROPS_LWE", {}, "Rig_enth_mol_liq1", 184141392},
        {"PROPS_LWE_EXT", {}, "Rig_enth_mol_liq2", 184142064},
        {"PROPS_LWE_EXT", {}, "Rig_enth_mol_liq1", 184147104},
        {"PROPS_EFLASH", {"VALIDPHASES=Vapor-Liquid"}, "Rig_enth_mol_liq", 184084720},
        {"PROPS_EFLASH", {"VALIDPHASES=Vapor-Liquid"}, "Rig_enth_mol_vap", 184088304},
        {"PROPS_EFLASH", {"VALIDPHASES=Vapor-Only"}, "Rig_enth_mol_vap", 184086064},
        {"PROPS_EFLASH_EXT", {"VALIDPHASES=Vapor-Liquid"}, "Rig_enth_mol_liq", 184064560},
        {"PROPS_EFLASH_EXT", {"VALIDPHASES=Vapor-Liquid"}, "Rig_enth_mol_vap", 184069376},
        {"PROPS_EFLASH_EXT", {"VALIDPHASES=Vapor-Only"}, "Rig_enth_mol_vap", 184067360},
        {"CALCDHRXN", kLiquidReaction, "QX_Eqn11", 178705312},
        {"CALCDHRXN", kLiquidReaction, "QX_Eqn12", 178706880},
        {"CALCDHRXN", kVapourReaction, "QX_Eqn9", 178705760},
        {"CALCDHRXN", kVapourReaction, "QX_Eqn10", 178708112},
    });
}

// The stream sensor's heat capacities.
TEST(CallSiteIds, HeatCapacity) {
    ExpectSites({
        {"STRMSENSOR", Sensor("Heat Capacity", "Vapor", "Vapor-Liquid", "No"), "QX_Eqn136", 185906336},
        {"STRMSENSOR", Sensor("Heat Capacity", "Liquid", "Vapor-Liquid", "No"), "QX_Eqn137", 185911264},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Vapor-Only", "No"), "QX_Eqn139", 185911376},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Vapor-Liquid", "No"), "QX_Eqn140", 185910144},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Vapor-Liquid", "No"), "QX_Eqn143", 185911824},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Liquid-Only", "No"), "QX_Eqn141", 185910368},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Vapor-Liquid-Liquid", "No"), "QX_Eqn146", 185909136},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Vapor-Liquid-Liquid", "No"), "QX_Eqn147", 185905664},
    });
}

// The polymer forms of the liquid and vapour enthalpies and heat capacities.
TEST(CallSiteIds, PolymerPhase) {
    ExpectSites({
        {"PROPS_LIQUID", {"POLYMERPROP=Yes"}, "QX_Eqn3", 181873712},
        {"PROPS_LIQUID_EXT", {"POLYMERPROP=Yes"}, "QX_Eqn3", 181875504},
        {"PROPS_LIQ_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn4", 181877520},
        {"PROPS_LWE", {"POLYMERPROP=Yes"}, "QX_Eqn21", 184138704},
        {"PROPS_LWE_EXT", {"POLYMERPROP=Yes"}, "QX_Eqn21", 184146880},
        {"PROPS_LLE", {"POLYMERPROP=Yes"}, "QX_Eqn27", 184014720},
        {"PROPS_LLE", {"POLYMERPROP=Yes"}, "QX_Eqn29", 184015728},
        {"PROPS_LLE_EXT", {"POLYMERPROP=Yes"}, "QX_Eqn27", 184026368},
        {"PROPS_LLE_EXT", {"POLYMERPROP=Yes"}, "QX_Eqn29", 184026592},
        {"PROPS_FLASH2", {"POLYMERPROP=Yes"}, "QX_Eqn20", 181886144},
        {"PROPS_FLASH2_EXT", {"POLYMERPROP=Yes"}, "QX_Eqn20", 181895216},
        {"PROPS_FLASH2_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn22", 181907536},
        {"PROPS_FLASH2W", {"POLYMERPROP=Yes"}, "QX_Eqn33", 181828016},
        {"PROPS_FLASH2W_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn37", 184134224},
        {"PROPS_FLASH3", {"POLYMERPROP=Yes"}, "QX_Eqn35", 181785008},
        {"PROPS_FLASH3", {"POLYMERPROP=Yes"}, "QX_Eqn37", 181787360},
        {"PROPS_FLASH3_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn39", 181815696},
        {"PROPS_FLASH3_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn42", 181811776},
        {"PROPS_FLASH4", {}, "hlp_pr", 184045520},
        {"PROPS_VAPOR", {"POLYMERPROP=Yes"}, "QX_Eqn3", 181876288},
        {"STRMSENSOR", Sensor("Heat Capacity", "Liquid", "Vapor-Liquid", "Yes"), "QX_Eqn138", 185904880},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Liquid-Only", "Yes"), "QX_Eqn142", 185904992},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Vapor-Liquid", "Yes"), "QX_Eqn144", 185907456},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Vapor-Liquid-Liquid", "Yes"), "QX_Eqn148", 185905104},
        {"STRMSENSOR", Sensor("Heat Capacity", "Total", "Vapor-Liquid-Liquid", "Yes"), "QX_Eqn149", 185909248},
    });
}

// The enthalpies of solids and salts.
TEST(CallSiteIds, SolidEnthalpy) {
    ExpectSites({
        {"PROPS_SOLID", {}, "Rig_enth_mol_sol", 181874608},
        {"PROPS_EFLASH", kSaltChemistry, "Rig_enth_mol_salt", 184091104},
        {"PROPS_EFLASH_EXT", kSaltChemistry, "Rig_enth_mol_salt", 184065232},
        {"MATERIALSTREAM", kSolidSubstream, "QX_Eqn355", 187768944},
    });
}

// The molar entropies of the phases, of the free water and of the salts.
TEST(CallSiteIds, Entropy) {
    ExpectSites({
        {"PROPS_LIQ_ENTR", {}, "Rig_entr_mol_liq", 181877968},
        {"PROPS_ENTR", {"VALIDPHASES=Liquid-Only"}, "Rig_entr_mol_liq", 184030848},
        {"PROPS_ENTR", {"VALIDPHASES=Vapor-Liquid"}, "Rig_entr_mol_liq", 184028944},
        {"PROPS_ENTR", {"VALIDPHASES=Vapor-Liquid"}, "Rig_entr_mol_vap", 184034208},
        {"PROPS_ENTR", {"VALIDPHASES=Vapor-Liquid-FreeWater"}, "Rig_entr_mol_liq1", 184033088},
        {"PROPS_ENTR", {"VALIDPHASES=Vapor-Liquid-FreeWater"}, "Rig_entr_mol_vap", 184029056},
        {"PROPS_ENTR", {"VALIDPHASES=Vapor-Liquid-FreeWater"}, "Rig_entr_mol_liq2", 184030736},
        {"PROPS_ENTR", {"VALIDPHASES=Vapor-Liquid-Liquid"}, "Rig_entr_mol_liq1", 184030176},
        {"PROPS_ENTR", {"VALIDPHASES=Vapor-Liquid-Liquid"}, "Rig_entr_mol_liq2", 184034432},
        {"PROPS_ENTR", {"VALIDPHASES=Vapor-Liquid-Liquid"}, "Rig_entr_mol_vap", 184027824},
        {"PROPS_ENTR", {"VALIDPHASES=Vapor-Only"}, "Rig_entr_mol_vap", 184029840},
        {"PROPS_FLASH2_ENTR", {}, "Rig_entr_mol_liq", 181910896},
        {"PROPS_FLASH2_ENTR", {}, "Rig_entr_mol_vap", 181905968},
        {"PROPS_FLASH2_ENTR", {"FLASHBASIS=Procedure"}, "Proc_entr_mol_liq", 181912240},
        {"PROPS_FLASH2_ENTR", {"FLASHBASIS=Procedure"}, "Proc_entr_mol_vap", 181912016},
        {"PROPS_FLASH2W_ENTR", {}, "Rig_entr_mol_liq1", 184129744},
        {"PROPS_FLASH2W_ENTR", {}, "Rig_entr_mol_vap", 184127952},
        {"PROPS_FLASH2W_ENTR", {}, "Rig_entr_mol_liq2", 184131872},
        {"PROPS_FLASH2W_ENTR", {"FLASHBASIS=Procedure"}, "Proc_entr_mol_liq1", 184137920},
        {"PROPS_FLASH2W_ENTR", {"FLASHBASIS=Procedure"}, "Proc_entr_mol_vap", 184136016},
        {"PROPS_FLASH2W_ENTR", {"FLASHBASIS=Procedure"}, "Proc_entr_mol_liq2", 184137136},
        {"PROPS_FLASH3_ENTR", {}, "Rig_entr_mol_liq1", 181817152},
        {"PROPS_FLASH3_ENTR", {}, "Rig_entr_mol_liq2", 181815248},
        {"PROPS_FLASH3_ENTR", {}, "Rig_entr_mol_vap", 181812448},
        {"PROPS_FLASH3_ENTR", {"FLASHBASIS=Procedure"}, "Proc_entr_mol_liq1", 181822976},
        {"PROPS_FLASH3_ENTR", {"FLASHBASIS=Procedure"}, "Proc_entr_mol_liq2", 181819504},
        {"PROPS_FLASH3_ENTR", {"FLASHBASIS=Procedure"}, "Proc_entr_mol_vap", 181820176},
        {"PROPS_EFLASH", {"ENTROPYCALCULATION=Yes", "VALIDPHASES=Vapor-Liquid"}, "Rig_entr_mol_liq", 184089424},
        {"PROPS_EFLASH", {"ENTROPYCALCULATION=Yes", "VALIDPHASES=Vapor-Liquid"}, "Rig_entr_mol_vap", 184087408},
        {"PROPS_EFLASH", {"ENTROPYCALCULATION=Yes", "VALIDPHASES=Vapor-Only"}, "Rig_entr_mol_vap", 184085168},
        {"PROPS_EFLASH", With(kSaltChemistry, {"ENTROPYCALCULATION=Yes"}), "Rig_entr_mol_salt", 184090544},
        {"PROPS_EFLASH_EXT", {"ENTROPYCALCULATION=Yes", "VALIDPHASES=Vapor-Liquid"}, "Rig_entr_mol_liq", 184067024},
        {"PROPS_EFLASH_EXT", {"ENTROPYCALCULATION=Yes", "VALIDPHASES=Vapor-Liquid"}, "Rig_entr_mol_vap", 184063664},
        {"PROPS_EFLASH_EXT", With(kSaltChemistry, {"ENTROPYCALCULATION=Yes"}), "Rig_entr_mol_salt", 184065904},
        {"STRMSENSOR", Sensor("Entropy", "Liquid", "Vapor-Liquid", "No"), "QX_Eqn167", 185915744},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Liquid-Only", "No"), "QX_Eqn171", 185917088},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Vapor-Liquid", "No"), "QX_Eqn173", 185916080},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Vapor-Liquid", "No"), "QX_Eqn170", 185918656},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Vapor-Liquid-Liquid", "No"), "QX_Eqn176", 185916640},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Vapor-Liquid-Liquid", "No"), "QX_Eqn177", 185913616},
        {"STRMSENSOR", Sensor("Entropy", "Vapor", "Vapor-Liquid", "No"), "QX_Eqn166", 185918320},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Vapor-Only", "No"), "QX_Eqn169", 185915968},
        {"PROPS_VAP_ENTR", {}, "Rig_entr_mol_vap", 181878752},
        {"PROPS_LIQ_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn6", 181882672},
        {"PROPS_FLASH2_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn24", 181909664},
        {"PROPS_FLASH2_ENTR", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "Proc_entr_mol_pol", 181912352},
        {"PROPS_FLASH2W_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn40", 184132768},
        {"PROPS_FLASH2W_ENTR", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "QX_Eqn93", 184137696},
        {"PROPS_FLASH3_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn40", 181814128},
        {"PROPS_FLASH3_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn43", 181815808},
        {"PROPS_FLASH3_ENTR", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "QX_Eqn99", 181821408},
        {"PROPS_FLASH3_ENTR", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "QX_Eqn102", 181821856},
        {"STRMSENSOR", Sensor("Entropy", "Liquid", "Vapor-Liquid", "Yes"), "QX_Eqn168", 185914624},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Liquid-Only", "Yes"), "QX_Eqn172", 185916416},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Vapor-Liquid", "Yes"), "QX_Eqn174", 185917536},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Vapor-Liquid-Liquid", "Yes"), "QX_Eqn178", 185918992},
        {"STRMSENSOR", Sensor("Entropy", "Total", "Vapor-Liquid-Liquid", "Yes"), "QX_Eqn179", 185912496},
    });
}

// The local-model fits of the three-phase flashes, by mode and damping.
TEST(CallSiteIds, ThreePhaseFits) {
    ExpectSites({
        {"PROPS_FLASH3", {"PROPDAMPING=Off"}, "Loc_flash3_par", 181783440},
        {"PROPS_FLASH3", {"PROPDAMPING=On"}, "Loc_flash3_par", 181788144},
        {"PROPS_FLASH3", {"PROPMODE=Local", "PROPDAMPING=Off"}, "Loc_flash3_par", 181792512},
        {"PROPS_FLASH3", {"PROPMODE=Local", "PROPDAMPING=On"}, "Loc_flash3_par", 181795312},
        {"PROPS_FLASH3_EXT", {"PROPDAMPING=Off"}, "Loc_flash3_par", 181797888},
        {"PROPS_FLASH3_EXT", {"PROPDAMPING=On"}, "Loc_flash3_par", 181803488},
        {"PROPS_FLASH3_EXT", {"PROPMODE=Local", "PROPDAMPING=Off"}, "Loc_flash3_par", 181800352},
        {"PROPS_FLASH3_EXT", {"PROPMODE=Local", "PROPDAMPING=On"}, "Loc_flash3_par", 181799232},
        {"PROPS_FLASH3_ENTR", {"PROPDAMPING=Off"}, "Loc_flash3_par", 181813008},
        {"PROPS_FLASH3_ENTR", {"PROPDAMPING=On"}, "Loc_flash3_par", 181812224},
        {"PROPS_FLASH3_ENTR", {"PROPMODE=Local", "PROPDAMPING=Off"}, "Loc_flash3_par", 181816032},
        {"PROPS_FLASH3_ENTR", {"PROPMODE=Local", "PROPDAMPING=On"}, "Loc_flash3_par", 181812000},
        {"PROPS_FLASH4", {"PROPDAMPING=Off"}, "Loc_flash3_par", 184048208},
        {"PROPS_FLASH4", {"PROPDAMPING=On"}, "Loc_flash3_par", 184047984},
    });
}

// The local-model fits of the liquid-liquid splits, rigorous first.
TEST(CallSiteIds, LiquidLiquidFits) {
    ExpectSites({
        {"PROPS_LLE", {}, "Loc_lle_par", 184013824},
        {"PROPS_LLE", {"PROPMODE=Local"}, "Loc_lle_par", 184013600},
        {"PROPS_LLE_EXT", {}, "Loc_lle_par", 184020544},
        {"PROPS_LLE_EXT", {"PROPMODE=Local"}, "Loc_lle_par", 184022112},
    });
}

// The vapour-liquid K-values, plain and polymer, of the equation and procedure flashes.
TEST(CallSiteIds, KValues) {
    ExpectSites({
        {"PROPS_FLASH2", {"FLASHBASIS=Procedure"}, "Proc_kvalues", 181892304},
        {"PROPS_FLASH2_EXT", {"FLASHBASIS=Procedure"}, "Proc_kvalues", 181897232},
        {"PROPS_FLASH2_ENTR", {"FLASHBASIS=Procedure"}, "Proc_kvalues", 181912800},
        {"PROPS_FLASH2W", {}, "Rig_kvalues1", 181827344},
        {"PROPS_FLASH2W", {"FLASHBASIS=Procedure"}, "Proc_kvalues1", 184120224},
        {"PROPS_FLASH2W_EXT", {}, "Rig_kvalues1", 184117648},
        {"PROPS_FLASH2W_EXT", {"FLASHBASIS=Procedure"}, "Proc_kvalues1", 184122352},
        {"PROPS_FLASH2W_ENTR", {}, "Rig_kvalues1", 184129520},
        {"PROPS_FLASH2W_ENTR", {"FLASHBASIS=Procedure"}, "Proc_kvalues1", 184140048},
        {"PROPS_FLASH3", {}, "Rig_kvalues1", 181788592},
        {"PROPS_FLASH3", {}, "Rig_kvalues2", 181787024},
        {"PROPS_FLASH3", {"FLASHBASIS=Procedure"}, "Proc_kvalues1", 181795424},
        {"PROPS_FLASH3", {"FLASHBASIS=Procedure"}, "Proc_kvalues2", 181792288},
        {"PROPS_FLASH3_EXT", {}, "Rig_kvalues1", 181801024},
        {"PROPS_FLASH3_EXT", {}, "Rig_kvalues2", 181797776},
        {"PROPS_FLASH3_EXT", {"FLASHBASIS=Procedure"}, "Proc_kvalues1", 181809984},
        {"PROPS_FLASH3_EXT", {"FLASHBASIS=Procedure"}, "Proc_kvalues2", 181809312},
        {"PROPS_FLASH3_ENTR", {}, "Rig_kvalues1", 181812336},
        {"PROPS_FLASH3_ENTR", {}, "Rig_kvalues2", 181818272},
        {"PROPS_FLASH3_ENTR", {"FLASHBASIS=Procedure"}, "Proc_kvalues1", 181819952},
        {"PROPS_FLASH3_ENTR", {"FLASHBASIS=Procedure"}, "Proc_kvalues2", 181823088},
        {"PROPS_DEW2", {}, "Rig_kvalues", 184038240},
        {"PROPS_BUB2", {}, "Rig_kvalues", 184037792},
        {"PROPS_FLASH2", {"POLYMERPROP=Yes"}, "QX_Eqn22", 181887040},
        {"PROPS_FLASH2", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "Proc_kvaluesPol", 181894544},
        {"PROPS_FLASH2_EXT", {"POLYMERPROP=Yes"}, "QX_Eqn22", 181890736},
        {"PROPS_FLASH2_EXT", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "Proc_kvaluesPol", 181900032},
        {"PROPS_FLASH2_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn25", 181909552},
        {"PROPS_FLASH2_ENTR", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "Proc_kvaluesPol", 181913024},
        {"PROPS_FLASH2W", {"POLYMERPROP=Yes"}, "QX_Eqn34", 181827232},
        {"PROPS_FLASH2W", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "QX_Eqn83", 184120112},
        {"PROPS_FLASH2W_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn38", 184128736},
        {"PROPS_FLASH2W_ENTR", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "QX_Eqn91", 184140944},
        {"PROPS_FLASH3", {"POLYMERPROP=Yes"}, "QX_Eqn39", 181787472},
        {"PROPS_FLASH3", {"POLYMERPROP=Yes"}, "QX_Eqn40", 181787584},
        {"PROPS_FLASH3", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "QX_Eqn84", 181793856},
        {"PROPS_FLASH3", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "QX_Eqn86", 181794080},
        {"PROPS_FLASH3_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn45", 181814912},
        {"PROPS_FLASH3_ENTR", {"POLYMERPROP=Yes"}, "QX_Eqn46", 181813344},
        {"PROPS_FLASH3_ENTR", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "QX_Eqn98", 181822752},
        {"PROPS_FLASH3_ENTR", {"FLASHBASIS=Procedure", "POLYMERPROP=Yes"}, "QX_Eqn101", 181818832},
    });
}

// The liquid-liquid K-values, plain and polymer.
TEST(CallSiteIds, LiquidLiquidKValues) {
    ExpectSites({
        {"PROPS_LLE", {"KLLSPEC=Property method"}, "Rig_kllvalues", 184019536},
        {"PROPS_LLE", {"PROPMODE=Local", "KLLSPEC=Property method, rigorous"}, "Rig_kllvalues", 184018192},
        {"PROPS_LLE", {"POLYMERPROP=Yes"}, "QX_Eqn26", 184013488},
        {"PROPS_LLE_EXT", {"KLLSPEC=Property method"}, "Rig_kllvalues", 184021776},
        {"PROPS_LLE_EXT", {"PROPMODE=Local", "KLLSPEC=Property method, rigorous"}, "Rig_kllvalues", 184030960},
        {"PROPS_LLE_EXT", {"POLYMERPROP=Yes"}, "QX_Eqn26", 184025584},
    });
}

// The sensor's one-call properties, and the custom rate's saturation pressures and pH.
TEST(CallSiteIds, SensorProperties) {
    ExpectSites({
        {"STRMSENSOR", {"PROPERTYLIST=Critical Temperature"}, "QX_Eqn119", 185900288},
        {"STRMSENSOR", {"PROPERTYLIST=Critical Pressure"}, "QX_Eqn120", 185897824},
        {"STRMSENSOR", {"PROPERTYLIST=Vapor Pressure"}, "QX_Eqn121", 185898048},
        {"CUSTOMRXNRATE", kSaturationPressures, "QX_Eqn2", 178759744},
        {"STRMSENSOR", {"PROPERTYLIST=Specific Gravity (60/60 F)"}, "QX_Eqn110", 185903760},
        {"STRMSENSOR", {"PROPERTYLIST=Watson UOP K-factor"}, "QX_Eqn111", 185901072},
        {"STRMSENSOR", {"PROPERTYLIST=Cetane Number"}, "QX_Eqn112", 185901296},
        {"STRMSENSOR", {"PROPERTYLIST=Reid Vapor Pressure"}, "QX_Eqn113", 185901408},
        {"STRMSENSOR", {"PROPERTYLIST=ASTM D86 Temperature"}, "QX_Eqn116", 185899728},
        {"STRMSENSOR", {"PROPERTYLIST=ASTM D1160 Temperature"}, "QX_Eqn117", 185904768},
        {"STRMSENSOR", {"PROPERTYLIST=Low Heating Values"}, "QX_Eqn114", 185900512},
        {"STRMSENSOR", {"PROPERTYLIST=Low Heating Values"}, "QX_Eqn115", 185901968},
        {"STRMSENSOR", {"PROPERTYLIST=pH"}, "QX_Eqn118", 185899952},
        {"CUSTOMRXNRATE", kPhValues, "QX_Eqn22", 178767136},
        {"CUSTOMRXNRATE", kPhValues, "QX_Eqn23", 178766576},
        {"CUSTOMRXNRATE", kPhValues, "QX_Eqn24", 178768704},
        {"STRMSENSOR", {"PROPERTYLIST=True Composition"}, "QX_Eqn101", 185897712},
    });
}

// The sensor's thermal conductivities.
TEST(CallSiteIds, ThermalConductivity) {
    ExpectSites({
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Vapor", "Vapor-Liquid", "No"), "QX_Eqn153", 185908128},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Liquid", "Vapor-Liquid", "No"), "QX_Eqn154", 185908464},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Liquid", "Vapor-Liquid", "Yes"), "QX_Eqn155", 185908576},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Vapor-Only", "No"), "QX_Eqn156", 185917424},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Vapor-Liquid", "No"), "QX_Eqn157", 185913392},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Vapor-Liquid", "No"), "QX_Eqn160", 185918544},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Liquid-Only", "No"), "QX_Eqn158", 185918432},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Liquid-Only", "Yes"), "QX_Eqn159", 185919104},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Vapor-Liquid", "Yes"), "QX_Eqn161", 185917200},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Vapor-Liquid-Liquid", "No"), "QX_Eqn162", 185916192},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Vapor-Liquid-Liquid", "No"), "QX_Eqn163", 185913504},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Vapor-Liquid-Liquid", "Yes"), "QX_Eqn164", 185918768},
        {"STRMSENSOR", Sensor("Thermal Conductivity", "Total", "Vapor-Liquid-Liquid", "Yes"), "QX_Eqn165", 185912384},
    });
}

// The sensor's viscosities.
TEST(CallSiteIds, Viscosity) {
    ExpectSites({
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Vapor", "Vapor-Liquid", "No"), "QX_Eqn123", 185906224},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Liquid", "Vapor-Liquid", "No"), "QX_Eqn124", 185905440},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Liquid", "Vapor-Liquid", "Yes"), "QX_Eqn125", 185910256},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Vapor-Liquid", "No"), "QX_Eqn126", 185905328},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Vapor-Liquid", "No"), "QX_Eqn128", 185906672},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Vapor-Only", "No"), "QX_Eqn127", 185905888},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Liquid-Only", "No"), "QX_Eqn129", 185907008},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Vapor-Liquid-Liquid", "No"), "QX_Eqn130", 185906896},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Vapor-Liquid-Liquid", "No"), "QX_Eqn131", 185907792},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Vapor-Liquid", "Yes"), "QX_Eqn132", 185908912},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Liquid-Only", "Yes"), "QX_Eqn133", 185910480},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Vapor-Liquid-Liquid", "Yes"), "QX_Eqn134", 185905776},
        {"STRMSENSOR", Sensor("Dynamic Viscosity", "Total", "Vapor-Liquid-Liquid", "Yes"), "QX_Eqn135", 185911712},
    });
}

// The electrolyte flashes' equilibrium residuals.
TEST(CallSiteIds, ElectrolyteResiduals) {
    ExpectSites({
        {"PROPS_EFLASH", kSaltChemistry, "Equilibrium", 184095584},
        {"PROPS_EFLASH", kSaltChemistry, "SaltEquilibrium", 184095360},
        {"PROPS_EFLASH_EXT", kSaltChemistry, "Equilibrium", 184066800},
        {"PROPS_EFLASH_EXT", kSaltChemistry, "SaltEquilibrium", 184071056},
    });
}

}  // namespace
