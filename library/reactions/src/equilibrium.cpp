#include "tessel/reactions/equilibrium.h"

#include "tessel/frame/refusal.h"
#include "tessel/ports/values.h"
#include "tessel/procedures/electrolyte.h"
#include "tessel/procedures/entropy.h"
#include "tessel/reactions/common.h"

QX_CONTAINER_DEFINE(QX_CALCKEQ, "Model", "CALCKEQ", QX_CALCKEQ_MEMBERS)
QX_EXPORT_TYPE(QX_CALCKEQ, CALCKEQ)

using tessel::frame::Assigner;
using tessel::frame::EquationWriter;
using tessel::frame::Refuse;
using tessel::reactions::Find;
using tessel::reactions::Linked;
using tessel::frame::Over;
using tessel::reactions::Is;

namespace {

using Values = QX_ARRAY_S<QX_NOTYPE, QX_NOTYPE>;

// The element of a referenced array at the reaction's name; null while either is missing.
QX_NOTYPE* At(QX_External<Values>& reference, const char* reaction) {
    auto* array = Linked<Values>(reference);
    return array && reaction ? Find<QX_NOTYPE>(*array, reaction) : nullptr;
}

// The coefficient of component c in reaction r in the reaction's phase, CSTOICH(PHASE, c).COEF(r).
QX_REALVARIABLE* Nu(QX_ZELRXNCFG& cfg, QX_ZELRXNPARAMUNION& p, const char* c, const char* r) {
    // The phase read alike by both equation passes and the value functions.
    auto* record = Find<QX_CSTOICHPARAM>(cfg.CSTOICH, tessel::frame::PassValue(p.PHASE), c);
    return record && r ? Find<QX_REALVARIABLE>(record->COEF, r) : nullptr;
}

}  // namespace

QX_ZELRXNPARAMUNION* QX_CALCKEQ::Record() {
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(IRXNCFG.Dereference());
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    // The key read alike by the assignments, both equation passes and the value functions.
    const char* key = irxn ? tessel::frame::PassValue(*irxn) : nullptr;
    return cfg && key ? Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, key) : nullptr;
}

void QX_CALCKEQ::Globals(Assigner& a) {
    if (auto* cToK = Linked<QX_REALPARAMETER>(C_TO_K)) a.set(1, *cToK, 273.15);
    if (auto* gjToKj = Linked<QX_REALPARAMETER>(GJ_TO_KJ)) a.set(2, *gjToKj, 1000000.0);
    if (auto* hrToS = Linked<QX_REALPARAMETER>(HR_TO_S)) a.set(3, *hrToS, 3600.0);
    if (auto* r = Linked<QX_REALPARAMETER>(R)) a.set(4, *r, 8.31433);
}

void QX_CALCKEQ::Assignments(Assigner& a) {
    a.set(5, P_REF, 1.01325);
    a.set(6, EPS, 1e-8);
    const QX_SetValue& components = static_cast<QX_STRINGSET&>(m_ComponentList).v();
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* z = Find<QX_MOLEFRACTION>(ZEQ, c.v())) a.set(7, z->SPEC(), QX_SpecType(4));
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* nu = Find<QX_NOTYPE>(STOIC_COEF, c.v())) a.set(8, nu->SPEC(), QX_SpecType(1));
    for (QX_StringSetIter c(components); c.Next();)
        if (auto* nu = Find<QX_NOTYPE>(STOIC_COEF, c.v())) a.set(9, *nu, 0.0);
    if (auto* t = Linked<QX_TEMPERATURE>(T)) a.set(10, TEQ, t->v());
    QX_ZELRXNPARAMUNION* p = Record();
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(IRXNCFG.Dereference());
    if (!p || !cfg) return;
    if (!Is(p->KEQMETHOD.v(), "Correlation") && !Is(cfg->PROPOPTION.v(), "Simple") && Is(p->KEQMETHOD.v(), "Rigorous")) {
        const double share = 1.0 / SetSizeOf(components);
        for (QX_StringSetIter c(components); c.Next();)
            if (auto* z = Find<QX_MOLEFRACTION>(ZEQ, c.v())) a.set(11, *z, share);
    }
}

// The route follows KEQMETHOD, HASIONS and the configuration's PROPOPTION. Before any reaction is
// named (IRXN empty, as the owner has not set it yet) there is nothing to write. Anything else the
// route reads and the host or the configuration lacks (the reaction's record, DTEQ(1), KEQCOEF(1, k),
// a coefficient, KEQ or LNKEQ at the reaction, an unlinked reference or global) would leave TEQ, KEQ,
// LNKEQ, DG_0 or a STOIC_COEF without its equation: both passes refuse, naming it, before anything
// is registered.
std::string QX_CALCKEQ::Missing(const EquationWriter& e) {
    using tessel::frame::NoElement;
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(IRXNCFG.Dereference());
    if (!cfg) return "IRXNCFG names no reaction configuration";
    const char* reaction = e.val(*Linked<QX_STRINGPARAMETER>(IRXN));
    QX_ZELRXNPARAMUNION* p = Record();
    if (!p) return NoElement("IRXNCFG.RXNPARAM", reaction) + ": IRXN names no reaction record";
    const std::string record = "IRXNCFG.RXNPARAM(\"" + std::string(reaction) + "\")";
    if (!Linked<QX_TEMPERATURE>(T)) return "T is not linked";
    if (!Find<QX_TEMP_DIFF>(p->DTEQ, 1))
        return NoElement((record + ".DTEQ").c_str(), 1) + ": the reaction's equilibrium data are off";
    const char* method = e.val(p->KEQMETHOD);
    const bool correlation = Is(method, "Correlation") || Is(e.val(cfg->PROPOPTION), "Simple");
    if (!correlation && !Is(method, "Rigorous")) return {};   // the approach alone
    if (!At(KEQ, reaction)) return Linked<Values>(KEQ) ? NoElement("KEQ", reaction) : "KEQ is not linked";
    if (!At(LNKEQ, reaction)) return Linked<Values>(LNKEQ) ? NoElement("LNKEQ", reaction) : "LNKEQ is not linked";
    if (!Linked<QX_REALPARAMETER>(C_TO_K) && (correlation || Is(e.val(p->HASIONS), "No"))) return "C_TO_K is not linked";
    if (correlation) {
        for (int k = 1; k <= 4; ++k)
            if (!Find<QX_REALVARIABLE>(p->KEQCOEF, 1, k))
                return record + ".KEQCOEF has no element 1," + std::to_string(k) + ": the reaction's correlation is off";
        return {};
    }
    const QX_SetValue& components = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    const char* phase = e.val(p->PHASE);
    auto coefficient = [&](const char* c) -> std::string {
        if (Nu(*cfg, *p, c, reaction)) return {};
        return "IRXNCFG.CSTOICH(\"" + std::string(phase ? phase : "") + "\",\"" + c + "\")" +
               (Find<QX_CSTOICHPARAM>(cfg->CSTOICH, phase, c) ? ".COEF has no element \"" + std::string(reaction) + "\""
                                                               : " does not exist");
    };
    QX_SetValue reacting(e.val(p->REACTANTS));
    reacting += e.val(p->PRODUCTS);
    if (Is(e.val(p->HASIONS), "No")) {
        if (!Linked<QX_REALPARAMETER>(GJ_TO_KJ)) return "GJ_TO_KJ is not linked";
        if (!Linked<QX_REALPARAMETER>(R)) return "R is not linked";
        for (QX_StringSetIter c(reacting); c.Next();) {
            const char* k = tessel::frame::MemberNamed(components, e.val(c));
            if (!k || !Find<QX_GIBBS_MOL_VAP>(G_0, k))
                return NoElement("G_0", e.val(c)) + ": the reaction's component is not in the component list";
            if (std::string missing = coefficient(k); !missing.empty()) return missing;
        }
        return {};
    }
    for (QX_StringSetIter c(components); c.Next();)
        if (TextInSet(e.val(c), reacting))
            if (std::string missing = coefficient(e.val(c)); !missing.empty()) return missing;
    return {};
}

void QX_CALCKEQ::Equations(EquationWriter& e) {
    using namespace tessel::expr;
    auto* irxn = Linked<QX_STRINGPARAMETER>(IRXN);
    const char* reaction = irxn ? e.val(*irxn) : nullptr;
    if (!reaction || !*reaction) return;
    if (const std::string missing = Missing(e); !missing.empty())
        return Refuse(e, *this, tessel::ports::kUnresolvedReference, missing);
    auto& cfg = *dynamic_cast<QX_ZELRXNCFG*>(IRXNCFG.Dereference());
    QX_ZELRXNPARAMUNION& p = *Record();
    using Rows = Statements;
    e.eq(Rows::Temperature, TEQ - (*Linked<QX_TEMPERATURE>(T) + *Find<QX_TEMP_DIFF>(p.DTEQ, 1)));
    const char* method = e.val(p.KEQMETHOD);
    const bool correlation = Is(method, "Correlation") || Is(e.val(cfg.PROPOPTION), "Simple");
    if (!correlation && !Is(method, "Rigorous")) return;
    QX_NOTYPE& keq = *At(KEQ, reaction);
    QX_NOTYPE& lnkeq = *At(LNKEQ, reaction);
    auto capped = [&](const tessel::frame::Statement& row) { e.eq(row, keq - min(exp(lnkeq), 1e15)); };
    const QX_SetValue& components = e.val(static_cast<QX_STRINGSET&>(m_ComponentList));
    if (correlation) {
        auto& cToK = *Linked<QX_REALPARAMETER>(C_TO_K);
        QX_REALVARIABLE* k[4];
        for (int i = 0; i < 4; ++i) k[i] = Find<QX_REALVARIABLE>(p.KEQCOEF, 1, i + 1);
        const auto tk = TEQ + cToK;
        e.eq(Rows::LogCorrelation, lnkeq - min(*k[0] + *k[1] / tk + (*k[2] * ln(tk) + *k[3] * tk), 35));
        capped(Rows::Correlation);
        return;
    }
    QX_SetValue reacting(e.val(p.REACTANTS));
    reacting += e.val(p.PRODUCTS);
    QX_COMPONENTLISTNAME* list = &m_ComponentList;
    if (Is(e.val(p.HASIONS), "No")) {
        e.call<QXProc_PGIBBS_MOL_IDLGAS>(Rows::IdealGasGibbs, list, TEQ, Over<decltype(ZEQ)>{ZEQ, components},
                                         Over<decltype(G_0)>{G_0, components});
        // The reactants and products are found in the component list whatever their case, as the
        // membership test finds them; G_0 and the coefficients are keyed by the list's spelling.
        auto listed = [&](QX_StringSetIter& c) { return tessel::frame::MemberNamed(components, e.val(c)); };
        e.eq(Rows::Gibbs, DG_0 - sum<QX_StringSetIter>(reacting, [&](QX_StringSetIter& c) {
                       return *Find<QX_GIBBS_MOL_VAP>(G_0, listed(c)) * *Nu(cfg, p, listed(c), reaction);
                   }));
        auto& cToK = *Linked<QX_REALPARAMETER>(C_TO_K);
        auto& gjToKj = *Linked<QX_REALPARAMETER>(GJ_TO_KJ);
        e.eq(Rows::LogRigorous, lnkeq - min(-(DG_0 * gjToKj / (*Linked<QX_REALPARAMETER>(R) * (TEQ + cToK))), 35));
    } else {
        for (QX_StringSetIter c(components); c.Next();) {
            auto* nu = Find<QX_NOTYPE>(STOIC_COEF, e.val(c));
            if (!nu) continue;   // sized over the list: every member has one
            if (!TextInSet(e.val(c), reacting)) e.eq(Rows::NotReacting, identity(*nu));
            else e.eq(Rows::Reacting, *nu - *Nu(cfg, p, e.val(c), reaction));
        }
        e.call<QXProc_PKEQ_ELEC>(Rows::ElectrolyteKeq, list, TEQ, Over<decltype(STOIC_COEF)>{STOIC_COEF, components},
                                 keq);
    }
    // In the ions route KEQ is the routine's, and this is LNKEQ's only equation: once KEQ reaches
    // 1e15 it no longer determines LNKEQ.
    capped(Rows::Capped);
}

double QX_CALCKEQ::Sigma000000000AB60C70() {
    return ::tessel::GuardedValue("Sigma000000000AB60C70", [&] {
        auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(IRXNCFG.Dereference());
        QX_ZELRXNPARAMUNION* p = Record();
        double sum = 0.0;
        if (!cfg || !p) return sum;
        const char* reaction = Linked<QX_STRINGPARAMETER>(IRXN)->v();
        QX_SetValue reacting(p->REACTANTS.v());
        reacting += p->PRODUCTS.v();
        const QX_SetValue& components = static_cast<QX_STRINGSET&>(m_ComponentList).v();
        for (QX_StringSetIter c(reacting); c.Next();) {
            const char* k = tessel::frame::MemberNamed(components, c.v());
            auto* g = k ? Find<QX_GIBBS_MOL_VAP>(G_0, k) : nullptr;
            QX_REALVARIABLE* nu = k ? Nu(*cfg, *p, k, reaction) : nullptr;
            if (g && nu) sum += g->v() * nu->v();
        }
        return sum;
    });
}
