// Container types that exist only in the tests: procedure calls as statements of their equations.
#pragma once
#include "stratum.h"
#include "tessel/frame/container.h"
#include "tessel/procedures/utility.h"
#include "tessel/types/real_variables.h"

namespace procedure_tests {

class FractionArray : public QX_BASE_S {
public:
    QX_Type* NewElement() override;
    QX_MOLEFRACTION& operator()(const char* key) { return *static_cast<QX_MOLEFRACTION*>(Find(key)); }
};

}  // namespace procedure_tests

#define PROCS_MEMBERS(M)                                                                                   \
    M(QX_POS_LARGE,                    INTERVALS,    "Intervals",         0)                               \
    M(QX_POS_LARGE,                    INTERVALSINT, "Whole intervals",   0)                               \
    M(QX_NOTYPE,                       W,            "Copy of intervals", 0)                               \
    M(procedure_tests::FractionArray, Z,            "Inlet fractions",   0, QX_SizedBy(Z.SetDim(m_ComponentList)))    \
    M(procedure_tests::FractionArray, ZOUT,         "Outlet fractions",  0, QX_SizedBy(ZOUT.SetDim(m_ComponentList)))

// Two procedure calls between two ordinary equations; the second call and the last equation share a
// group.
class QX_TESTPROCS : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TESTPROCS, QX_GENERICMODEL, PROCS_MEMBERS)
    void Equations(tessel::frame::EquationWriter& e);
};

#define PROCSTRUCT_MEMBERS(M)                                  \
    M(QX_POS_LARGE, INTERVALS,    "Intervals",       0)        \
    M(QX_POS_LARGE, INTERVALSINT, "Whole intervals", 0)

class QX_TESTPROCSTRUCT : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_TESTPROCSTRUCT, QX_GENERICSTRUCTURE, PROCSTRUCT_MEMBERS)
    void Equations(tessel::frame::EquationWriter& e);
};
