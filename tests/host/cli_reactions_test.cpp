// tessel-host describe and check over the reaction models: the chemistry record, the configuration and
// its records, the concentration, equilibrium and rate models, the framework and the rate entries.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cli.h"

namespace {

using namespace cli_test;

// The chemistry with a salt reaction and a dissociation given member by member, array elements
// included (they exist only after the first sizing): the derived reactants and products, the
// reactions of each component; it checks under both formulations and statuses.
TEST(HostDescribe, ChemistryDerivesItsReactionSetsFromTheGivenReactions) {
    const std::vector<std::string> given = {
        "describe", "CHEMISTRY", "--components", "WATER,NA+,CL-,NACL,H+,OH-", "--set", "NRXN=1,2", "--set", "NSRXN=1",
        "--set", "RXN_TYPE(1)=Salt", "--set", "REAC(1)=NACL", "--set", "PROD(1)=NA+,CL-", "--set",
        "STOIC(1,\"NACL\")=-1", "--set", "STOIC(1,\"NA+\")=1", "--set", "STOIC(1,\"CL-\")=1", "--set",
        "CTYPE(\"NACL\")=Salt", "--set", "CTYPE(\"NA+\")=Ion", "--set", "CTYPE(\"CL-\")=Ion", "--set",
        "RXN_TYPE(2)=Dis", "--set", "REAC(2)=WATER", "--set", "PROD(2)=H+,OH-", "--set", "STOIC(2,\"WATER\")=-1",
        "--set", "STOIC(2,\"H+\")=1", "--set", "STOIC(2,\"OH-\")=1"};
    Result run = Host(given);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* line : {"P1(1).VALUE = {\"NA+\", \"CL-\"}", "R1(1).VALUE = {}", "R1(2).VALUE = {\"WATER\"}",
                             "P1(2).VALUE = {\"H+\", \"OH-\"}", "GENARRAY(2,\"OH-\").VALUE = 2",
                             "RXNSET(\"NACL\").VALUE = {1}", "RXNSET(\"WATER\").VALUE = {2}"}) {
        std::string squeezed;
        for (std::istringstream in(run.out); std::getline(in, squeezed);) {
            std::string words, w;
            for (std::istringstream ws(squeezed); ws >> w;) words += (words.empty() ? "" : " ") + w;
            if (words.starts_with(line)) break;
            squeezed.clear();
        }
        EXPECT_FALSE(squeezed.empty()) << line;
    }
    for (const char* method : {"Log", "NoLog"})
        for (const char* status : {"On", "Off"}) {
            Result check = Host({"check", "CHEMISTRY", "--components", "A,B", "--set", "NRXN=1", "--set",
                                 std::string("METHOD=") + method, "--set", std::string("STATUS=") + status});
            EXPECT_EQ(check.status, 0) << check.err;
            EXPECT_EQ(check.out, "CHEMISTRY: ok\n");
        }
    Result unknown = Host({"describe", "CHEMISTRY", "--components", "A", "--set", "REAC(7)=A"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_NE(unknown.err.find("no member REAC(7)"), std::string::npos) << unknown.err;
}

// The electrolyte flash over brine with its salt reaction given through its chemistry reference:
// the salt's own equations; it checks under every value of its options.
// A configuration filled through --set, driven itself or through a model's structure reference:
// its records are sized and assigned with it, their references stand for its members (the property
// option reaches each reaction's record), and a model reads the records' stoichiometry.
TEST(HostDescribe, ReactionConfigurationIsDrivenWithItsRecords) {
    Result cfg = Host({"describe", "ZELRXNCFG", "--components", "A", "--set", "RXNSET=R1", "--set", "PROPOPTION=Simple",
                       "--set", "RXNPARAM(\"R1\").RXNCLASS=Equil", "--set", "RXNPARAM(\"R1\").KEQMETHOD=Rigorous",
                       "--json"});
    ASSERT_EQ(cfg.status, 0) << cfg.err;
    const json c = json::parse(cfg.out);
    std::set<std::string> resolved;
    for (const json& r : c["resolved"]) resolved.insert(r["member"].get<std::string>() + " " + r["to"].get<std::string>());
    EXPECT_TRUE(resolved.contains("RXNPARAM(\"R1\").PROPOPTION QX_PROPMODETYPE PROPOPTION"));
    std::set<std::string> assigned;
    for (const json& a : c["assignments"]) assigned.insert(a["target"].get<std::string>() + "@" + std::to_string(a["ordinal"].get<int>()));
    // The correlation's coefficients exist under the simple option with the rigorous method.
    EXPECT_TRUE(assigned.contains("RXNPARAM(\"R1\").KEQCOEF(1,4)@34"));

    // A concentration type and the stoichiometry given too: the active phases and the concentration
    // types follow from them, the reactions are counted.
    Result full = Host({"describe", "ZELRXNCFG", "--components", "A,B", "--set", "RXNSET=R1", "--set",
                        "RXNPARAM(\"R1\").RXNCLASS=PowerLaw", "--set", "RXNPARAM(\"R1\").REACTANTS=A", "--set",
                        "RXNPARAM(\"R1\").PRODUCTS=B", "--set", "NCONCTYPE=1", "--set", "ACTIVECONCTYPE(1,1)=Vapor",
                        "--set", "ACTIVECONCTYPE(1,2)=Molarity", "--set", "CSTOICH(\"Vapor\",\"A\").ACTIVERXN=R1", "--set",
                        "CSTOICH(\"Vapor\",\"B\").ACTIVERXN=R1", "--set", "CSTOICH(\"Vapor\",\"A\").COEF(\"R1\")=-1",
                        "--set", "CSTOICH(\"Vapor\",\"B\").COEF(\"R1\")=1", "--json"});
    ASSERT_EQ(full.status, 0) << full.err;
    std::map<std::string, json> last;
    const json f = json::parse(full.out);
    for (const json& a : f["assignments"]) last[a["target"].get<std::string>()] = a["value"];
    EXPECT_EQ(last["ACTIVEPHASE"], json::array({"Vapor"}));
    EXPECT_EQ(last["CONCTYPESET"], json::array({1}));
    EXPECT_EQ(last["NRXN"], 1);

    Result heat = Host({"describe", "CALCDHRXN", "--components", "A,B,C", "--set", "IRXNCFG.RXNSET=R1", "--set",
                        "IRXNCFG.RXNPARAM(\"R1\").REACTANTS=A,B", "--set", "IRXNCFG.RXNPARAM(\"R1\").PRODUCTS=C",
                        "--set", "IRXNCFG.CSTOICH(\"Vapor\",\"A\").ACTIVERXN=R1", "--set",
                        "IRXNCFG.CSTOICH(\"Vapor\",\"B\").ACTIVERXN=R1", "--set",
                        "IRXNCFG.CSTOICH(\"Vapor\",\"C\").ACTIVERXN=R1", "--set",
                        "IRXNCFG.CSTOICH(\"Vapor\",\"C\").COEF(\"R1\")=1", "--json"});
    ASSERT_EQ(heat.status, 0) << heat.err;
    std::vector<std::string> names;
    const json h = json::parse(heat.out);
    for (const json& e : h["equations"]) names.push_back(e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"QX_Eqn1", "QX_Eqn2", "QX_Eqn3", "QX_Eqn3", "QX_Eqn4", "QX_Eqn5", "QX_Eqn6",
                                               "QX_Eqn6", "QX_Eqn9", "QX_Eqn10", "QX_Eqn15"}));
    Result never = Host({"describe", "CALCDHRXN", "--set", "IRXNCFG.RXNPARAM(\"R9\").PHASE=Liquid"});
    EXPECT_EQ(never.status, 2);
}

// The concentration submodels described alone: a path into an element the stand-in array of a
// reference lacks adds it (the configuration model of ICFG, the reaction model's phase data and the
// concentration submodels), so the molality pairs find the water's molar weight and the phase data
// model finds its phase's values; a path into an element nothing adds is refused. They check under
// every basis.
TEST(HostDescribe, ConcentrationModelsOverStandInElements) {
    const std::vector<std::vector<std::string>> runs = {
        {"describe", "MF2CONC", "--components", "Water,A", "--set", "CBASIS=Molality", "--set",
         "IRXNCFGMODEL(1).MWS(\"Water\")=18.015", "--json"},
        {"describe", "CALCCONC", "--components", "A,B", "--set", "IRXNCFG.NCONCTYPE=2", "--set",
         "IRXNCFG.ACTIVECONCTYPE(1,1)=Vapor", "--set", "IRXNCFG.ACTIVECONCTYPE(1,2)=Molarity", "--set",
         "IRXNCFG.ACTIVECONCTYPE(2,1)=Liquid", "--set", "IRXNCFG.ACTIVECONCTYPE(2,2)=Mole gamma", "--set",
         "DRVFORCE(1).CBASIS=Molarity", "--set", "DRVFORCE(2).CBASIS=Mole gamma", "--set", "RHO(\"Vapor\")=0.04",
         "--set", "RHO(\"Liquid\")=9", "--set", "MW(\"Vapor\")=30", "--set", "MW(\"Liquid\")=60", "--set",
         "Z(\"Vapor\",\"A\")=0.5", "--set", "Z(\"Liquid\",\"A\")=0.1", "--set", "Z(\"Vapor\",\"B\")=0.5",
         "--json"},
        {"describe", "MF2CONC", "--components", "Water,A", "--set", "CBASIS=Molality", "--set",
         "IRXNCFGMODEL(1).MWS(\"Q\")=1"},
    };
    const std::vector<Result> results = Hosts(runs);
    auto names = [](const Result& r) {
        std::vector<std::string> out;
        const json d = json::parse(r.out);
        for (const json& e : d["equations"]) out.push_back(e["name"].get<std::string>());
        return out;
    };
    ASSERT_EQ(results[0].status, 0) << results[0].err;
    EXPECT_EQ(names(results[0]), (std::vector<std::string>{"QX_Eqn4", "QX_Eqn5", "QX_Eqn4", "QX_Eqn5"}));
    ASSERT_EQ(results[1].status, 0) << results[1].err;
    EXPECT_EQ(names(results[1]), (std::vector<std::string>{"QX_Eqn1", "QX_Eqn2", "QX_Eqn2", "QX_Eqn3", "QX_Eqn1",
                                                           "QX_Eqn2", "QX_Eqn2", "QX_Eqn3"}));
    EXPECT_EQ(results[2].status, 2);
    EXPECT_THAT(results[2].err, HasSubstr("no member IRXNCFGMODEL(1).MWS(\"Q\")"));

    std::vector<Invocation> checks;
    for (const char* basis : {"Mole fraction", "Mass fraction", "Molarity", "Molality", "Partial pressure",
                              "Mass concentration", "Mole gamma", "Molal gamma", "Fugacity", "Activity"})
        for (const char* phase : {"Vapor", "Liquid"})
            checks.push_back({{"check", "MF2CONC", "--components", "Water,A", "--set", std::string("CBASIS=") + basis,
                               "--set", std::string("PHASE=") + phase, "--set", "IRXNCFGMODEL(1).MWS(\"A\")=40"},
                              "MF2CONC: ok\n"});
    const std::vector<std::string> vapour = {"check", "CALCCONC", "--components", "A,B", "--set", "IRXNCFG.NCONCTYPE=1",
                                             "--set", "DRVFORCE(1).CBASIS=Molarity", "--set", "RHO(\"Vapor\")=0.04",
                                             "--set", "MW(\"Vapor\")=30", "--set", "Z(\"Vapor\",\"A\")=0.5",
                                             "--set", "Z(\"Vapor\",\"B\")=0.5"};
    auto with = [&](std::vector<std::string> tail) {
        std::vector<std::string> run = vapour;
        run.insert(run.end(), tail.begin(), tail.end());
        return run;
    };
    checks.push_back({with({"--set", "IRXNCFG.ACTIVECONCTYPE(1,1)=Vapor"}), "CALCCONC: ok\n"});
    ExpectEachOk(checks);
    // A concentration type with no phase, or one the reaction model's arrays do not hold, leaves its
    // submodel's phase data to nothing: the check fails with the library's words.
    ExpectEachOkOrRefused("CALCCONC", {vapour, with({"--set", "IRXNCFG.ACTIVECONCTYPE(1,1)=Liquid"})},
                          {"RHO has no element \"\"", "RHO has no element \"Liquid\""});
}

// The equilibrium constant described alone: the reaction's name and its configuration through
// --set, its constants added to the stand-in arrays; it checks under each route.
TEST(HostDescribe, EquilibriumConstantOverAStandInReaction) {
    Result run = Host({"describe", "CALCKEQ", "--components", "A,B", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1",
                       "--set", "IRXNCFG.RXNPARAM(\"R1\").RXNCLASS=Equil", "--set", "KEQ(\"R1\")=2", "--set",
                       "LNKEQ(\"R1\")=0.7", "--json"});
    ASSERT_EQ(run.status, 0) << run.err;
    std::vector<std::string> names;
    const json d = json::parse(run.out);
    for (const json& e : d["equations"]) names.push_back(e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"QX_Eqn1", "LnKeqTermCorr", "KeqTermCorr"}));

    std::vector<Invocation> checks;
    for (const char* method : {"Correlation", "Rigorous"})
        for (const char* ions : {"No", "Yes"})
            checks.push_back({{"check", "CALCKEQ", "--components", "A,B", "--set", "IRXN=R1", "--set",
                               "IRXNCFG.RXNSET=R1", "--set", "IRXNCFG.RXNPARAM(\"R1\").RXNCLASS=Equil", "--set",
                               std::string("IRXNCFG.RXNPARAM(\"R1\").KEQMETHOD=") + method, "--set",
                               std::string("IRXNCFG.RXNPARAM(\"R1\").HASIONS=") + ions, "--set", "KEQ(\"R1\")=2",
                               "--set", "LNKEQ(\"R1\")=0.7"},
                              "CALCKEQ: ok\n"});
    ExpectEachOk(checks);
}

// The power-law rate described alone: the reaction, its configuration, the configuration model's
// power method and the reaction model's elements through --set. It shows the rate constant, power,
// driving-force, reverse and rate equations and starts CONCUSER from the concentration given; it
// checks under each option.
TEST(HostDescribe, PowerLawRateOverAStandInReaction) {
    const std::vector<std::string> reaction = {
        "--components", "A,B,C", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1", "--set",
        "IRXNCFG.RXNPARAM(\"R1\").ACTIVECOMPS=A,B", "--set", "IRXNCFG.RXNPARAM(\"R1\").PRODUCTS=C", "--set", "ICFG=1",
        "--set", "IRXNCONCTYPE=1", "--set", "DRVFORCE(1).CONC(\"A\")=2", "--set", "K(\"R1\")=1", "--set", "KREV(\"R1\")=0",
        "--set", "KEQ(\"R1\")=2", "--set", "LNKEQ(\"R1\")=0.7", "--set", "DRVFORCETERM(\"R1\")=1", "--set",
        "DRVFORCETERMREV(\"R1\")=0", "--set", "RATE(\"R1\")=0", "--set", "HOLDUP(\"Vapor\")=0.5", "--set",
        "CATEFF(\"Vapor\")=1"};
    auto with = [&](std::vector<std::string> head, const std::vector<std::string>& options) {
        head.insert(head.end(), reaction.begin(), reaction.end());
        head.insert(head.end(), options.begin(), options.end());
        return head;
    };
    Result run = Host(with({"describe", "POWERLAWRXNRATE"},
                           {"--set", "IRXNCFG.RXNPARAM(\"R1\").REVERSIBLE=Yes", "--set",
                            "IRXNCFGMODEL(1).POWMETHOD=Standard", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    // Its own equations, then its equilibrium-constant submodel's under that model's path.
    std::vector<std::string> names, submodel;
    for (const json& e : d["equations"])
        (e.contains("model") ? submodel : names).push_back(e.value("model", "") + e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"RateConstant", "QX_Eqn6", "QX_Eqn6", "QX_Eqn6", "QX_Eqn8", "QX_Eqn8",
                                               "DFTerm", "QX_Eqn14", "QX_Eqn15", "QX_Eqn16", "QX_Eqn17", "QX_Eqn17",
                                               "QX_Eqn17", "DFTermrev", "ReactionRate"}));
    EXPECT_EQ(submodel, (std::vector<std::string>{"EQUILCALC(1)QX_Eqn1", "EQUILCALC(1)LnKeqTermCorr",
                                                  "EQUILCALC(1)KeqTermCorr"}));
    bool started = false;
    for (const json& a : d["assignments"])
        started = started || (a["target"] == "CONCUSER(\"A\")" && a["attribute"] == "VALUE" && a["ordinal"] == 19 &&
                               a["value"] == 2.0 && a["applied"] == true);
    EXPECT_TRUE(started);

    std::vector<Invocation> checks;
    for (const char* method : {"Standard", "Procedure"})
        for (const char* reversible : {"No", "Yes"})
            for (const char* reverse : {"Automatic", "User-Specified"})
                checks.push_back({with({"check", "POWERLAWRXNRATE"},
                                       {"--set", std::string("IRXNCFGMODEL(1).POWMETHOD=") + method, "--set",
                                        std::string("IRXNCFG.RXNPARAM(\"R1\").REVERSIBLE=") + reversible, "--set",
                                        std::string("IRXNCFG.RXNPARAM(\"R1\").REVPARAMCALC=") + reverse}),
                                  "POWERLAWRXNRATE: ok\n"});
    checks.push_back({with({"check", "POWERLAWRXNRATE"},
                           {"--set", "IRXNCFG.RXNPARAM(\"R1\").CBASIS=Partial pressure", "--set",
                            "IRXNCFG.RXNPARAM(\"R1\").PRESUNIT=N/sqm", "--set", "IRXNCFG.RXNPARAM(\"R1\").RBASIS=Cat-Wt",
                            "--set", "IRXNCFG.RXNPARAM(\"R1\").PHASE=Vapor", "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard"}),
                      "POWERLAWRXNRATE: ok\n"});
    ExpectEachOk(checks);
}

// LHHW kinetics: the rate described alone over a stand-in reaction with two adsorption terms (A; B
// and C). It shows the concentration, adsorption, rate constant, power, driving-force, reverse and
// rate equations and starts the adsorption factors from the concentrations given; it checks under
// each option, without terms included.
TEST(HostDescribe, LhhwRateOverAStandInReaction) {
    const std::string r = "IRXNCFG.RXNPARAM(\"R1\").", l = r + "LHHW(1).";
    const std::vector<std::string> reaction = {
        "--components", "A,B,C", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1", "--set", r + "RXNCLASS=LHHW",
        "--set", r + "ACTIVECOMPS=A,B", "--set", r + "PRODUCTS=C", "--set", "ICFG=1", "--set", "IRXNCONCTYPE=1",
        "--set", "DRVFORCE(1).CONC(\"A\")=2", "--set", "DRVFORCE(1).CONC(\"B\")=0.5", "--set",
        "DRVFORCE(1).CONC(\"C\")=0.25", "--set", "K(\"R1\")=1", "--set", "KREV(\"R1\")=0", "--set", "KEQ(\"R1\")=2",
        "--set", "LNKEQ(\"R1\")=0.7", "--set", "DRVFORCETERM(\"R1\")=1", "--set", "DRVFORCETERMREV(\"R1\")=0", "--set",
        "RATE(\"R1\")=0", "--set", "HOLDUP(\"Vapor\")=0.5", "--set", "CATEFF(\"Vapor\")=1", "--set",
        l + "ADS_POWER=2"};
    const std::vector<std::string> two = {
        "--set", l + "NADSTERM=2", "--set", l + "ADSPARAM(1).ACTIVECOMPS=A", "--set", l + "ADSPARAM(1).EXPONENT(\"A\")=1",
        "--set", l + "ADSPARAM(2).ACTIVECOMPS=B,C", "--set", l + "ADSPARAM(2).EXPONENT(\"B\")=2", "--set",
        l + "ADSPARAM(2).EXPONENT(\"C\")=1"};
    auto with = [&](std::vector<std::string> head, const std::vector<std::string>& terms,
                    const std::vector<std::string>& options) {
        for (const auto* part : {&reaction, &terms, &options}) head.insert(head.end(), part->begin(), part->end());
        return head;
    };
    Result run = Host(with({"describe", "LHHWRXNRATE"}, two,
                           {"--set", r + "REVERSIBLE=Yes", "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard", "--json"}));
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    std::vector<std::string> names, submodel;
    for (const json& e : d["equations"])
        (e.contains("model") ? submodel : names).push_back(e.value("model", "") + e["name"].get<std::string>());
    EXPECT_EQ(names, (std::vector<std::string>{"QX_Eqn1", "QX_Eqn1", "QX_Eqn1", "LnKadsTerm", "KadsTerm", "LnKadsTerm",
                                               "KadsTerm", "QX_Eqn4", "QX_Eqn4", "QX_Eqn4", "AdsExpressTerm",
                                               "RateConstant", "QX_Eqn13", "QX_Eqn13", "DFTerm", "QX_Eqn19", "QX_Eqn20",
                                               "QX_Eqn21", "QX_Eqn22", "QX_Eqn22", "QX_Eqn22", "DFTermrev",
                                               "ReactionRate"}));
    EXPECT_EQ(submodel, (std::vector<std::string>{"EQUILCALC(1)QX_Eqn1", "EQUILCALC(1)LnKeqTermCorr",
                                                  "EQUILCALC(1)KeqTermCorr"}));
    // B^2 of term 2 from CONC("B") 0.5.
    bool started = false;
    for (const json& a : d["assignments"])
        started = started || (a["target"] == "ADSCOMPDRVFORCETERM(2,\"B\")" && a["attribute"] == "VALUE" &&
                               a["ordinal"] == 29 && a["value"] == 0.25 && a["applied"] == true);
    EXPECT_TRUE(started);

    std::vector<Invocation> checks;
    for (const char* method : {"Standard", "Procedure"})
        for (const char* reversible : {"No", "Yes"})
            for (const char* reverse : {"Automatic", "User-Specified"})
                checks.push_back({with({"check", "LHHWRXNRATE"}, two,
                                       {"--set", std::string("IRXNCFGMODEL(1).POWMETHOD=") + method, "--set",
                                        r + "REVERSIBLE=" + reversible, "--set", r + "REVPARAMCALC=" + reverse}),
                                  "LHHWRXNRATE: ok\n"});
    const std::vector<std::string> scaled = {"--set", r + "CBASIS=Partial pressure", "--set", r + "PRESUNIT=N/sqm",
                                             "--set", r + "RBASIS=Cat-Wt", "--set", r + "PHASE=Vapor",
                                             "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard"};
    const std::vector<std::vector<std::string>> counts = {two, {"--set", l + "NADSTERM=0"}, {"--set", l + "NADSTERM=-1"}};
    for (const std::vector<std::string>& terms : counts)
        checks.push_back({with({"check", "LHHWRXNRATE"}, terms, scaled), "LHHWRXNRATE: ok\n"});
    ExpectEachOk(checks);
}

// ---- reaction framework ------------------------------------------------------------------------------

// The framework's configuration and base reaction models over a configuration given through --set,
// and alone: each checks; the configuration model ties its heat-of-reaction submodel under the simple
// option; the configuration the driver makes for a reference typed on the base configuration is the
// complete one, which the submodels take.
TEST(HostDescribe, ReactionFrameworkModelsOverAConfiguration) {
    const std::vector<std::string> cfg = {"--components", "A,B,C", "--set", "IRXNCFG.RXNSET=R1,R2", "--set",
                                          "IRXNCFG.ACTIVEPHASE=Vapor", "--set", "IRXNCFG.PROPOPTION=Simple"};
    const std::string all = "ZELRXNBASECFGMODEL: ok\nZELRXNCFGMODEL: ok\nZELRXNBASEMODEL: ok\n";
    std::vector<std::string> configured = {"check", "ZELRXNBASECFGMODEL", "ZELRXNCFGMODEL", "ZELRXNBASEMODEL"};
    configured.insert(configured.end(), cfg.begin(), cfg.end());
    ExpectEachOk({{{"check", "ZELRXNBASECFGMODEL", "ZELRXNCFGMODEL", "ZELRXNBASEMODEL"}, all}, {configured, all}});

    std::vector<std::vector<std::string>> runs;
    for (const char* heat : {"No", "Yes"}) {
        std::vector<std::string> args = {"describe", "ZELRXNCFGMODEL", "--json", "--set",
                                         std::string("IRXNCFG.CALCHEATOFREACTION=") + heat};
        args.insert(args.end(), cfg.begin(), cfg.end());
        runs.push_back(args);
    }
    runs.push_back({"describe", "ZELRXNBASEMODEL", "--json", "--components", "A,B", "--set", "IRXNCFG.RXNSET=R1",
                    "--set", "IRXNCFG.ACTIVEPHASE=Vapor,Liquid"});
    const std::vector<Result> results = Hosts(runs);
    for (const Result& r : results) ASSERT_EQ(r.status, 0) << r.err;
    auto names = [](const json& d) {
        std::vector<std::string> out;
        for (const json& e : d["equations"]) out.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()));
        return out;
    };
    const json off = json::parse(results[0].out), on = json::parse(results[1].out), base = json::parse(results[2].out);
    EXPECT_EQ(off["assignmentStatus"], 0);
    EXPECT_EQ(names(off), (std::vector<std::string>{"QX_Eqn1 1", "QX_Eqn1 1"}));
    // The configuration the driver makes is the complete one the heat-of-reaction submodel takes.
    EXPECT_EQ(on["assignmentStatus"], 0);
    EXPECT_EQ(on["failures"], json::array());
    json own = json::array(), held = json::array();
    for (const json& e : on["equations"]) (e.contains("model") ? held : own).push_back(e);
    EXPECT_EQ(names(json{{"equations", own}}), (std::vector<std::string>{"QX_Eqn1 1", "QX_Eqn1 1", "QX_Eqn2 2", "QX_Eqn2 2",
                                                                        "QX_Eqn2 2", "QX_Eqn3 2"}));
    ASSERT_FALSE(held.empty());
    for (const json& e : held) EXPECT_EQ(e["model"], "CALCDHRXN(1)");
    EXPECT_THAT(on["resolved"], ::testing::Contains(json{{"member", "IRXNCFG"}, {"kind", "structure"}, {"to", "QX_ZELRXNCFG IRXNCFG"}}));
    std::set<std::string> assigned;
    for (const json& a : base["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                        std::to_string(a["ordinal"].get<int>()));
    for (const char* a : {"Z(\"Liquid\",\"B\").VALUE@1", "HOLDUP(\"Vapor\").UPPER@3", "KEQ(\"R1\").LOWER@7",
                          "QREACTION.SPEC@17"})
        EXPECT_TRUE(assigned.contains(a)) << a;
    EXPECT_TRUE(base["equations"].empty());
}

// The GLHHW class model and the per-class holder check alone and with a configuration; alone (a
// configuration without classes) the class model has no record to read: only its scales are given,
// and no equation is written; the holder makes no class model.
TEST(HostDescribe, GlhhwClassModelAndHolderWithoutAClass) {
    const std::string both = "GLHHWCLSDIST: ok\nZELCLSDISTUNION: ok\n";
    ExpectEachOk({{{"check", "GLHHWCLSDIST", "ZELCLSDISTUNION"}, both},
                  {{"check", "GLHHWCLSDIST", "ZELCLSDISTUNION", "--components", "A,B", "--set", "IRXNCFG.NCLS=1"}, both}});
    const std::vector<Result> results = Hosts({{"describe", "GLHHWCLSDIST", "--json", "--components", "A,B"},
                                               {"describe", "ZELCLSDISTUNION", "--json", "--components", "A,B"}});
    for (const Result& r : results) ASSERT_EQ(r.status, 0) << r.err;
    const json m = json::parse(results[0].out), h = json::parse(results[1].out);
    std::vector<std::string> assigned;
    for (const json& a : m["assignments"])
        assigned.push_back(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                           std::to_string(a["ordinal"].get<int>()));
    EXPECT_EQ(assigned, (std::vector<std::string>{"BAR_TO_N_M2.VALUE@1", "C_TO_K.VALUE@2", "ADSSCALE.SPEC@7",
                                                  "ADSSCALE.VALUE@8", "ADSSCALE.VALUE@19"}));
    EXPECT_TRUE(m["equations"].empty());
    EXPECT_TRUE(h["equations"].empty());
    EXPECT_TRUE(h["assignments"].empty());
}

// A GLHHW class through --set (two adsorption terms, a vapour molarity concentration type) and the
// concentration and configuration models a reaction model would hold: the class model writes its
// adsorption constants, concentrations, factors (through the power procedure when asked) and
// expression; the holder makes one class model per subclass and hands each its number.
TEST(HostDescribe, GlhhwClassModelAndHolderOverAConfiguredClass) {
    const std::string g = "IRXNCFG.CLSPARAM(1).GLHHW(1).";
    const std::vector<std::string> cfg = {
        "--components", "A,B,C", "--set", "IRXNCFG.NCLS=1", "--set", "IRXNCFG.ACTIVECLS(1)=GLHHW", "--set",
        "IRXNCFG.NCONCTYPE=1", "--set", "IRXNCFG.ACTIVECONCTYPE(1,1)=Vapor", "--set",
        "IRXNCFG.ACTIVECONCTYPE(1,2)=Molarity", "--set", g + "NADSTERM=2", "--set", g + "ADSPARAM(1).ACTIVECOMPS=A,B",
        "--set", g + "ADSPARAM(2).ACTIVECOMPS=A", "--set", "DRVFORCE(1).CBASIS=Molarity"};
    std::vector<std::vector<std::string>> runs;
    for (const char* method : {"Standard", "Procedure"}) {
        std::vector<std::string> args = {"describe", "GLHHWCLSDIST", "--json", "--set",
                                         std::string("IRXNCFGMODEL(1).POWMETHOD=") + method};
        args.insert(args.end(), cfg.begin(), cfg.end());
        runs.push_back(args);
    }
    std::vector<std::string> holder = {"describe", "ZELCLSDISTUNION", "--json", "--set", "IRXNCFG.CLSPARAM(1).NSUBCLS=2",
                                       "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard"};
    holder.insert(holder.end(), cfg.begin(), cfg.end());
    runs.push_back(holder);
    std::vector<std::string> check = {"check", "GLHHWCLSDIST", "ZELCLSDISTUNION", "--set",
                                      "IRXNCFGMODEL(1).POWMETHOD=Standard"};
    check.insert(check.end(), cfg.begin(), cfg.end());
    runs.push_back(check);
    // Without the configuration model the factors' equations have no form to take.
    std::vector<std::string> modelless = {"check", "GLHHWCLSDIST"};
    modelless.insert(modelless.end(), cfg.begin(), cfg.end());
    ExpectEachOkOrRefused("GLHHWCLSDIST", {modelless}, {"IRXNCFGMODEL has no element 1"});
    const std::vector<Result> results = Hosts(runs);
    for (const Result& r : results) ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(results[3].out, "GLHHWCLSDIST: ok\nZELCLSDISTUNION: ok\n");
    // The rate model's own equations; its equilibrium-constant submodel's follow under its path.
    auto names = [](const json& d) {
        std::vector<std::string> out;
        for (const json& e : d["equations"])
            if (!e.contains("model"))
                out.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()) +
                          (e.contains("site") ? " " + std::to_string(e["site"].get<int>()) : ""));
        return out;
    };
    const std::vector<std::string> adsorption = {"LnKadsTerm 1", "KadsTerm 1", "LnKadsTerm 1", "KadsTerm 1",
                                                 "QX_Eqn3 2", "QX_Eqn3 2"};
    auto with = [&](const std::string& factor) {
        std::vector<std::string> out = adsorption;
        out.insert(out.end(), {factor, factor, factor, "AdsExpressTerm 4"});
        return out;
    };
    EXPECT_EQ(names(json::parse(results[0].out)), with("QX_Eqn4 3"));
    EXPECT_EQ(names(json::parse(results[1].out)), with("QX_Eqn5 3 178722000"));
    const json h = json::parse(results[2].out);
    std::set<std::string> assigned;
    for (const json& a : h["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                        std::to_string(a["ordinal"].get<int>()));
    for (const char* a : {"QX_GLHHW_SET1.INDEXSET@1", "GLHHW(1).ISUBCLS.VALUE@3", "GLHHW(2).ISUBCLS.VALUE@3"})
        EXPECT_TRUE(assigned.contains(a)) << a;
    EXPECT_EQ(h["assignmentStatus"], 0);
    // The holder writes none of its own; each class model it holds writes its own under its path, the
    // first subclass what the class model writes alone over the record given (the second has none),
    // the second's groups after the first's.
    std::map<std::string, std::vector<std::string>> held;
    std::map<std::string, std::pair<int, int>> groups;   // lowest, highest
    for (const json& e : h["equations"]) {
        ASSERT_TRUE(e.contains("model")) << e.dump();
        const std::string model = e["model"];
        held[model].push_back(e["name"].get<std::string>());
        const int g = e["group"];
        auto [at, added] = groups.try_emplace(model, g, g);
        at->second = {std::min(at->second.first, g), std::max(at->second.second, g)};
    }
    ASSERT_EQ(held.size(), 2u);
    std::vector<std::string> alone;
    for (const std::string& n : with("QX_Eqn4 3")) alone.push_back(n.substr(0, n.find(' ')));
    EXPECT_EQ(held["GLHHW(1)"], alone);
    EXPECT_EQ(held["GLHHW(2)"], (std::vector<std::string>{"LnKadsTerm", "KadsTerm", "AdsExpressTerm"}));
    EXPECT_GT(groups["GLHHW(2)"].first, groups["GLHHW(1)"].second);
}

// The class models a holder makes read the holder's class number, not a stand-in's: with the GLHHW
// class in the second slot and ICLS 2 on the holder, each reads that class's record.
TEST(HostDescribe, HeldModelsReadTheMembersOfTheModelHoldingThem) {
    const std::string g = "IRXNCFG.CLSPARAM(2).GLHHW(1).";
    const std::vector<Result> results = Hosts({{"describe", "ZELCLSDISTUNION", "--json", "--components", "A,B,C", "--set",
                                                "IRXNCFG.NCLS=2", "--set", "IRXNCFG.ACTIVECLS(1)=PowerLaw", "--set",
                                                "IRXNCFG.ACTIVECLS(2)=GLHHW", "--set", "IRXNCFG.CLSPARAM(2).NSUBCLS=2",
                                                "--set", g + "NADSTERM=2", "--set", g + "ADSPARAM(1).ACTIVECOMPS=A,B",
                                                "--set", "ICLS=2"}});
    ASSERT_EQ(results[0].status, 0) << results[0].err;
    const json d = json::parse(results[0].out);
    std::set<std::string> assigned;
    for (const json& a : d["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "=" + a["value"].dump());
    for (const char* a : {"GLHHW(1).ADSTERMSET.VALUE=[1,2]", "GLHHW(1).ACTIVECOMPS.VALUE=[\"A\",\"B\"]"})
        EXPECT_TRUE(assigned.contains(a)) << a;
    std::map<std::string, std::string> to;
    for (const json& r : d["resolved"]) to[r["member"].get<std::string>()] = r["to"].get<std::string>();
    EXPECT_EQ(to["GLHHW(2).ICLS"], "QX_INTEGERPARAMETER ICLS");
    EXPECT_EQ(to["GLHHW(1).T"], "QX_TEMPERATURE T");
}

// The per-reaction holder and the reaction model check alone and over a configuration. The holder of
// a reaction the configuration switches off holds its rate at zero; one naming no reaction writes
// nothing. The reaction model over the configuration the driver makes for its reference writes
// its own equations by the heat option (those needing what the configuration model lacks left out),
// and its submodels take the complete configuration the driver makes.
TEST(HostDescribe, ReactionModelAndPerReactionHolder) {
    const std::string both = "ZELRXNDISTUNION: ok\nZELRXNMODEL: ok\n";
    ExpectEachOk({{{"check", "ZELRXNDISTUNION", "ZELRXNMODEL"}, both},
                  {{"check", "ZELRXNDISTUNION", "ZELRXNMODEL", "--components", "A,B", "--set", "IRXNCFG.RXNSET=R1,R2",
                    "--set", "IRXNCFG.ACTIVEPHASE=Vapor,Liquid"},
                   both}});
    const std::vector<std::string> model = {"describe", "ZELRXNMODEL", "--json", "--components", "A,B", "--set",
                                            "IRXNCFG.RXNSET=R1,R2", "--set", "IRXNCFG.ACTIVEPHASE=Vapor,Liquid"};
    std::vector<std::vector<std::string>> runs = {
        {"describe", "ZELRXNDISTUNION", "--json", "--components", "A,B", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1",
         "--set", "IRXNCFG.RXNPARAM(\"R1\").STATUS=Off", "--set", "RATE(\"R1\")=0"},
        {"describe", "ZELRXNDISTUNION", "--json", "--components", "A,B"}};
    for (const char* heat : {"No", "Yes"}) {
        runs.push_back(model);
        runs.back().insert(runs.back().end(), {"--set", std::string("IRXNCFGMODEL(1).CALCHEATOFREACTION=") + heat});
    }
    const std::vector<Result> results = Hosts(runs);
    for (const Result& r : results) ASSERT_EQ(r.status, 0) << r.err;
    auto names = [](const json& d) {
        std::vector<std::string> out;
        for (const json& e : d["equations"]) out.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()));
        return out;
    };
    const json off = json::parse(results[0].out), alone = json::parse(results[1].out);
    EXPECT_EQ(names(off), (std::vector<std::string>{"QX_Eqn1 1"}));
    EXPECT_EQ(off["equations"][0]["program"], "Identity RATE(\"R1\")");
    EXPECT_EQ(off["assignmentStatus"], 0);
    EXPECT_TRUE(alone["equations"].empty());
    std::vector<std::string> assigned;
    for (const json& a : alone["assignments"])
        assigned.push_back(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                           std::to_string(a["ordinal"].get<int>()));
    const std::vector<std::string> sets = {"QX_POWERLAW_SET1.INDEXSET@1", "QX_LHHW_SET1.INDEXSET@2",
                                           "QX_GLHHW_SET1.INDEXSET@3", "QX_EQUIL_SET1.INDEXSET@4",
                                           "QX_CUSTOM_SET1.INDEXSET@5"};
    std::vector<std::string> passes = sets;
    passes.push_back("RXNCLASS.VALUE@7");
    passes.insert(passes.end(), sets.begin(), sets.end());
    EXPECT_EQ(assigned, passes);
    const std::vector<std::string> own = {"QX_Eqn1 1", "QX_Eqn1 1", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn2 2"};
    std::vector<std::string> no = own, yes = own;
    no.insert(no.end(), {"QX_Eqn5 3", "QX_Eqn5 3", "QX_Eqn6 3"});
    yes.push_back("QX_Eqn4 3");
    const json withoutHeat = json::parse(results[2].out), withHeat = json::parse(results[3].out);
    EXPECT_EQ(names(withoutHeat), no);
    EXPECT_EQ(names(withHeat), yes);
    EXPECT_EQ(withoutHeat["assignmentStatus"], 0);
    EXPECT_EQ(withoutHeat["failures"], json::array());
}

// ---- reaction container and rate entry models ----------------------------------------------------

// The framework's eleven types check alone, and those whose reference names the full configuration
// over a one-reaction power-law configuration given through --set. The one-point entry over it
// writes its own equations, then those of every model it holds,
// each under its path: the configuration model and its heat-of-reaction submodel, the reaction
// model, its concentration model and feeder, and the power-law model its holder switched on.
TEST(HostDescribe, RateEntryWritesTheWholeTree) {
    std::vector<std::string> all = {"check"};
    std::string ok;
    for (const char* type : {"ZELRXNBASECFGMODEL", "ZELRXNCFGMODEL", "ZELRXNBASEMODEL", "ZELCLSDISTUNION",
                             "ZELRXNDISTUNION", "ZELRXNMODEL", "ZELRXNCONTAINER", "ZELRXNRATE", "ZELRXNRATECUSTOM",
                             "ZELPLUGRXNRATE", "ZELPLUGRXNRATECUSTOM"}) {
        all.push_back(type);
        ok += std::string(type) + ": ok\n";
    }
    std::vector<std::string> reaction = {"--components", "A,B,C"};
    for (const char* s : {"IRXNCFG.RXNSET=R1", "IRXNCFG.ACTIVEPHASE=Vapor", "IRXNCFG.NCLS=1", "IRXNCFG.NCONCTYPE=1",
                          "IRXNCFG.ACTIVECLS(1)=PowerLaw", "IRXNCFG.CLSCONCTYPE(1)=1", "IRXNCFG.CLSPARAM(1).NSUBCLS=1",
                          "IRXNCFG.ACTIVECONCTYPE(1,1)=Vapor", "IRXNCFG.ACTIVECONCTYPE(1,2)=Molarity",
                          "IRXNCFG.RXNLIST(1)=R1", "IRXNCFG.RXNCLS(\"R1\",1)=1", "IRXNCFG.RXNCLS(\"R1\",2)=1",
                          "IRXNCFG.RXNCONCTYPE(\"R1\")=1", "IRXNCFG.RXNPARAM(\"R1\").RXNCLASS=PowerLaw",
                          "IRXNCFG.RXNPARAM(\"R1\").PHASE=Vapor", "IRXNCFG.RXNPARAM(\"R1\").REACTANTS=A,B",
                          "IRXNCFG.RXNPARAM(\"R1\").PRODUCTS=C", "IRXNCFG.RXNPARAM(\"R1\").ACTIVECOMPS=A,B",
                          "IRXNCFG.CSTOICH(\"Vapor\",\"A\").ACTIVERXN=R1", "IRXNCFG.CSTOICH(\"Vapor\",\"B\").ACTIVERXN=R1",
                          "IRXNCFG.CSTOICH(\"Vapor\",\"C\").ACTIVERXN=R1", "IRXNCFG.CSTOICH(\"Vapor\",\"A\").COEF(\"R1\")=-1",
                          "IRXNCFG.CSTOICH(\"Vapor\",\"B\").COEF(\"R1\")=-1", "IRXNCFG.CSTOICH(\"Vapor\",\"C\").COEF(\"R1\")=1"})
        reaction.insert(reaction.end(), {"--set", s});
    std::vector<std::string> checked = {"check", "ZELCLSDISTUNION", "ZELRXNDISTUNION", "ZELRXNRATE", "ZELPLUGRXNRATE",
                                        "ZELPLUGRXNRATECUSTOM"};
    std::string configured;
    for (size_t k = 1; k < checked.size(); ++k) configured += checked[k] + ": ok\n";
    checked.insert(checked.end(), reaction.begin(), reaction.end());
    ExpectEachOk({{all, ok}, {checked, configured}});

    std::vector<std::string> describe = {"describe", "ZELRXNRATE", "--json"};
    describe.insert(describe.end(), reaction.begin(), reaction.end());
    const Result run = Host(describe);
    ASSERT_EQ(run.status, 0) << run.err;
    const json d = json::parse(run.out);
    EXPECT_EQ(d["assignmentStatus"], 0);
    std::vector<std::string> models, own;
    for (const json& e : d["equations"]) {
        const std::string model = e.value("model", "");
        if (models.empty() || models.back() != model) models.push_back(model);
        if (model.empty()) own.push_back(e["name"].get<std::string>());
    }
    EXPECT_EQ(models, (std::vector<std::string>{"", "IRXNCFGMODEL(1)", "IRXNCFGMODEL(1).CALCDHRXN(1)", "IRXNMODEL",
                                                "IRXNMODEL.DRVFORCE(1)", "IRXNMODEL.IDRVFORCE",
                                                "IRXNMODEL.RXNDIST(\"R1\").POWERLAW(1)"}));
    EXPECT_EQ(own, (std::vector<std::string>{"QX_Eqn1", "QX_Eqn1", "QX_Eqn1", "QX_Eqn2", "QX_Eqn2", "QX_Eqn2", "QX_Eqn5",
                                             "QX_Eqn6", "QX_Eqn7", "QX_Eqn9", "QX_Eqn10", "QX_Eqn10", "QX_Eqn10",
                                             "QX_Eqn11", "QX_Eqn12", "QX_Eqn12", "QX_Eqn12", "QX_Eqn13", "QX_Eqn14"}));
}

// The GLHHW and equilibrium rate models check alone and over a reaction given through --set: the
// equilibrium model shows its solution-mode call, its concentrations, the concentration product and
// the conditional pair with its condition, and the rate relation its form picks; the GLHHW model
// its rate constant, concentrations, factors (through the power procedure when asked), reverse
// part and its rate over the class model's adsorption expression. The reaction model sizes KEQ and LNKEQ over one reaction set, so both hold R1 here.
TEST(HostDescribe, GlhhwAndEquilibriumRateModelsOverAGivenReaction) {
    const std::string r = "IRXNCFG.RXNPARAM(\"R1\").", s = "IRXNCFG.CSTOICH(\"Vapor\",\"";
    const std::vector<std::string> reaction = {
        "--components", "A,B", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1", "--set", "ICLS=1", "--set", "ICFG=1",
        "--set", "IRXNCONCTYPE=1", "--set", "DRVFORCE(1).CBASIS=Molarity", "--set", "KEQ(\"R1\")=2", "--set",
        "LNKEQ(\"R1\")=0.69", "--set", "RATE(\"R1\")=0"};
    std::vector<std::string> equil = reaction;
    for (const std::string& v :
         {r + "RXNCLASS=Equil", r + "REACTANTS=A", r + "PRODUCTS=B", std::string("IRXNCFG.NCLS=1"),
          std::string("IRXNCFG.ACTIVECLS(1)=Equil"), s + "A\").ACTIVERXN=R1", s + "B\").ACTIVERXN=R1",
          s + "A\").COEF(\"R1\")=-1", s + "B\").COEF(\"R1\")=1", std::string("IRXNCFGMODEL(1).POWMETHOD=Standard")})
        equil.insert(equil.end(), {"--set", v});
    std::vector<std::string> glhhw = reaction;
    for (const std::string& v :
         {r + "RXNCLASS=GLHHW", r + "ACTIVECOMPS=A", r + "REVERSIBLE=Yes", r + "ACTIVECOMPSREV=B",
          std::string("K(\"R1\")=1"), std::string("KREV(\"R1\")=1"), std::string("DRVFORCETERM(\"R1\")=1"),
          std::string("DRVFORCETERMREV(\"R1\")=1"), std::string("IRXNCFGMODEL(1).POWMETHOD=Procedure")})
        glhhw.insert(glhhw.end(), {"--set", v});
    auto run = [](std::vector<std::string> head, const std::vector<std::string>& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    };
    const std::string both = "GLHHWRXNRATE: ok\nEQUILRXNRATE: ok\n";
    ExpectEachOk({{{"check", "GLHHWRXNRATE", "EQUILRXNRATE"}, both},
                  {run({"check", "EQUILRXNRATE"}, equil), "EQUILRXNRATE: ok\n"}});
    // Without a class model for the GLHHW reaction's class its rate has no adsorption expression to
    // be written over, and the check says so in the library's words. The class's holder given what a
    // reaction model gives it (its class and configuration) makes the class model by its own
    // assignments, and the rate is written over that model's expression.
    ExpectEachOkOrRefused("GLHHWRXNRATE", {run({"check", "GLHHWRXNRATE"}, glhhw)}, {"CLSDIST has no element 1"});
    for (const char* v : {"CLSDIST(1).ICLS=1", "CLSDIST(1).IRXNCFG=IRXNCFG", "IRXNCFG.NCLS=1", "IRXNCFG.ACTIVECLS(1)=GLHHW"})
        glhhw.insert(glhhw.end(), {"--set", v});
    ExpectEachOk({{run({"check", "GLHHWRXNRATE"}, glhhw), "GLHHWRXNRATE: ok\n"}});
    const std::vector<Result> results =
        Hosts({run({"describe", "EQUILRXNRATE", "--json"}, equil),
               run({"describe", "EQUILRXNRATE", "--json", "--set", r + "KEQMETHOD=Rigorous", "--set",
                    "IRXNCFG.PROPOPTION=Simple", "--set", "IRXNCFG.CLSPARAM(1).EQUIL(1).USECONCPRODUCT=false"},
                   equil),
               run({"describe", "GLHHWRXNRATE", "--json"}, glhhw)});
    for (const Result& result : results) ASSERT_EQ(result.status, 0) << result.err;
    // The rate model's own equations; its equilibrium-constant submodel's follow under its path.
    auto names = [](const json& d) {
        std::vector<std::string> out;
        for (const json& e : d["equations"])
            if (!e.contains("model"))
                out.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()) +
                          (e.contains("site") ? " " + std::to_string(e["site"].get<int>()) : ""));
        return out;
    };
    const json product = json::parse(results[0].out), simple = json::parse(results[1].out),
               g = json::parse(results[2].out);
    EXPECT_EQ(names(product), (std::vector<std::string>{"QX_Eqn1 1 178753472", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn3 2",
                                                        "SSEquilRate 3", "DynEquilRate 3"}));
    EXPECT_EQ(product["equations"][3]["program"],
              "Subtract CONCPROD ProductList RaiseToPower Max CONCUSER(\"A\") 1e-35 IRXNCFG.CSTOICH(\"Vapor\",\"A\")"
              ".COEF(\"R1\") RaiseToPower Max CONCUSER(\"B\") 1e-35 IRXNCFG.CSTOICH(\"Vapor\",\"B\").COEF(\"R1\") EndList");
    ASSERT_EQ(product["conditions"].size(), 1u);
    EXPECT_EQ(product["conditions"][0]["name"], "QX_If11");
    EXPECT_EQ(product["conditions"][0]["program"], "Less Abs Add -1.0 SOLMODE 1e-05");
    // Simple properties take the concentration form, and its rate relation over CONCUSER.
    EXPECT_EQ(names(simple), (std::vector<std::string>{"QX_Eqn1 1 178753472", "QX_Eqn2 2", "QX_Eqn2 2", "QX_Eqn20 3",
                                                       "EquilRate 3"}));
    EXPECT_EQ(simple["conditions"][0]["name"], "QX_If14");
    EXPECT_EQ(names(g), (std::vector<std::string>{"RateConstant 1", "ConcU 2", "ConcU 2", "QX_Eqn8 3 178741264",
                                                  "DFTerm 4", "QX_Eqn13 5", "QX_Eqn14 5", "QX_Eqn15 5",
                                                  "QX_Eqn17 5 178742384", "DFTermrev 5", "ReactionRate 6"}));
    EXPECT_THAT(g["failures"], ::testing::IsEmpty());
    EXPECT_EQ(g["equations"][10]["program"],
              "Subtract Multiply RATE(\"R1\") CLSDIST(1).GLHHW(1).ADSEXPRESS Multiply Multiply Divide DRVSCALE "
              "CLSDIST(1).GLHHW(1).ADSSCALE HR_TO_S Multiply IRXNCFG.RXNPARAM(\"R1\").RATEUNITCONV Subtract Multiply "
              "K(\"R1\") DRVFORCETERM(\"R1\") Multiply KREV(\"R1\") DRVFORCETERMREV(\"R1\")");
    std::set<std::string> assigned;
    for (const json& a : g["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                        std::to_string(a["ordinal"].get<int>()));
    for (const char* a : {"QX_EQUILCALC_SET1.INDEXSET@5", "KREV(\"R1\").VALUE@28", "DRVFORCETERMREV(\"R1\").VALUE@30"})
        EXPECT_TRUE(assigned.contains(a)) << a;
}

// The custom rate model checks alone and over a custom reaction given through --set whose
// expression names partial pressures and liquid activities: it shows the user-unit
// concentrations, those properties' items (the names jumping over the ones not asked for, the
// activity coefficients through their procedure call) and the rate half, CUSTOMTERM a factor of the
// rate.
TEST(HostDescribe, CustomRateModelOverAGivenReaction) {
    const std::string r = "IRXNCFG.RXNPARAM(\"R1\").", c = r + "CUSTOM(1).";
    std::vector<std::string> custom = {"--components", "A,B", "--set", "IRXN=R1", "--set", "IRXNCFG.RXNSET=R1",
                                       "--set", "ICFG=1", "--set", "IRXNCONCTYPE=1", "--set",
                                       "DRVFORCE(1).CBASIS=Molarity", "--set", "IRXNCFGMODEL(1).POWMETHOD=Standard"};
    for (const std::string& v :
         {r + "RXNCLASS=Custom", r + "ACTIVECOMPS=A", c + "VARNAMELIST=PP,G", c + "CUSTOMVARS(\"PP\").VARTYPE=Partial Pressure",
          c + "CUSTOMVARS(\"PP\").VARPHASE=Vapor", c + "CUSTOMVARS(\"G\").VARTYPE=Mole-Gamma",
          c + "CUSTOMVARS(\"G\").VARPHASE=Liquid", std::string("K(\"R1\")=1"), std::string("KREV(\"R1\")=1"),
          std::string("DRVFORCETERM(\"R1\")=1"), std::string("DRVFORCETERMREV(\"R1\")=1"), std::string("RATE(\"R1\")=0")})
        custom.insert(custom.end(), {"--set", v});
    auto run = [&](std::vector<std::string> head) {
        head.insert(head.end(), custom.begin(), custom.end());
        return head;
    };
    ExpectEachOk({{{"check", "CUSTOMRXNRATE"}, "CUSTOMRXNRATE: ok\n"},
                  {run({"check", "CUSTOMRXNRATE"}), "CUSTOMRXNRATE: ok\n"}});
    const std::vector<Result> results = Hosts({run({"describe", "CUSTOMRXNRATE", "--json"})});
    ASSERT_EQ(results[0].status, 0) << results[0].err;
    const json d = json::parse(results[0].out);
    std::vector<std::string> names;
    for (const json& e : d["equations"])
        names.push_back(e["name"].get<std::string>() + " " + std::to_string(e["group"].get<int>()) +
                        (e.contains("site") ? " " + std::to_string(e["site"].get<int>()) : ""));
    EXPECT_EQ(names, (std::vector<std::string>{"QX_Eqn1 1", "QX_Eqn3 3", "QX_Eqn3 3", "QX_Eqn14 5 178766912",
                                               "QX_Eqn14 5 178766912", "QX_Eqn15 5", "QX_Eqn15 5", "RateConstant 7",
                                               "QX_Eqn31 7", "DFTerm 7", "QX_Eqn34 7", "QX_Eqn35 7", "QX_Eqn36 7",
                                               "ReactionRate 7"}));
    EXPECT_EQ(d["equations"][1]["program"], "Subtract PARTIALPRESSURE(\"A\") Multiply Y(\"A\") P");
    EXPECT_EQ(d["equations"].back()["program"],
              "Subtract RATE(\"R1\") Multiply Multiply HR_TO_S " + r + "RATEUNITCONV Multiply Multiply DRVSCALE "
              "Multiply K(\"R1\") DRVFORCETERM(\"R1\") CUSTOMTERM");
    std::set<std::string> assigned;
    for (const json& a : d["assignments"])
        assigned.insert(a["target"].get<std::string>() + "." + a["attribute"].get<std::string>() + "@" +
                        std::to_string(a["ordinal"].get<int>()));
    for (const char* a : {"CUSTOMTERM.SPEC@15", "VARNAMELIST.VALUE@19", "CUSTOMVARS(\"PP\").VARTYPE.VALUE@21",
                          "KREV(\"R1\").VALUE@36"})
        EXPECT_TRUE(assigned.contains(a)) << a;
}

}  // namespace
