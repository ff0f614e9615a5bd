#include "tessel/reactions/custom_rate.h"

#include <cmath>

#include "tessel/reactions/common.h"

QX_CONTAINER_DEFINE(QX_CUSTOMRXNRATE, "Model", "CUSTOMRXNRATE", QX_CUSTOMRXNRATE_MEMBERS)
QX_EXPORT_TYPE(QX_CUSTOMRXNRATE, CUSTOMRXNRATE)
template class QX_ARRAY_I<QX_CUSTOMRXNRATE, QX_CUSTOMRXNRATE>;
template class QX_External<QX_CUSTOMRXNRATE>;
template class QX_Virtual<QX_CUSTOMRXNRATE>;
template class QX_External<QX_ARRAY_I<QX_CUSTOMRXNRATE, QX_CUSTOMRXNRATE>>;
template class QX_Virtual<QX_ARRAY_I<QX_CUSTOMRXNRATE, QX_CUSTOMRXNRATE>>;

using tessel::reactions::Find;
using tessel::reactions::Linked;

namespace {

// The reaction's record; null while any step of the path is missing.
QX_ZELRXNPARAMUNION* Record(QX_CUSTOMRXNRATE& m) {
    auto* cfg = dynamic_cast<QX_ZELRXNCFG*>(m.IRXNCFG.Dereference());
    auto* irxn = Linked<QX_STRINGPARAMETER>(m.IRXN);
    return cfg && irxn && irxn->v() ? Find<QX_ZELRXNPARAMUNION>(cfg->RXNPARAM, irxn->v()) : nullptr;
}

// The product of factor(record, c) over the reaction's forward components, leaving out the member
// at 0-based position n.
template <class Factor>
double Forward(QX_CUSTOMRXNRATE& m, int n, Factor&& factor) {
    QX_ZELRXNPARAMUNION* p = Record(m);
    if (!p) return 1.0;
    double product = 1.0;
    int skip = n;
    for (QX_StringSetIter c(p->ACTIVECOMPS.v()); c.Next(); --skip)
        if (skip != 0) product *= factor(*p, c.v());
    return product;
}

double Term(QX_CUSTOMRXNRATE& m, int n) {
    return Forward(m, n, [&](QX_ZELRXNPARAMUNION&, const char* c) {
        auto* x = Find<QX_REALVARIABLE>(m.COMPDRVFORCETERM, c);
        return x ? x->v() : 1.0;
    });
}

}  // namespace

double QX_CUSTOMRXNRATE::Prod0000000009BC7C10(int n) {
    return ::tessel::GuardedValue("Prod0000000009BC7C10", [&] {
        auto* bar = Linked<QX_REALPARAMETER>(BAR_TO_N_M2);
        return Forward(*this, n, [&](QX_ZELRXNPARAMUNION& p, const char* c) {
            auto* e = Find<QX_REALVARIABLE>(p.EXPONENT, c);
            return bar && e ? std::pow(bar->v(), e->v()) : 1.0;
        });
    });
}
double QX_CUSTOMRXNRATE::Prod0000000009BC9050(int n) {
    return ::tessel::GuardedValue("Prod0000000009BC9050", [&] { return Term(*this, n); });
}
double QX_CUSTOMRXNRATE::Prod000000000AD0AD80(int n) {
    return ::tessel::GuardedValue("Prod000000000AD0AD80", [&] { return Term(*this, n); });
}
