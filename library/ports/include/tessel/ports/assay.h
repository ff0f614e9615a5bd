// Assay and blend blocks: one fixed composition as mole fractions, turned into mass fractions and,
// when the holding stream works on a standard-volume basis, standard-liquid-volume fractions. The
// molar weights, standard volumes and bases are the holder's members of the same names.
#pragma once
#include "stratum.h"
#include "tessel/frame/container.h"
#include "tessel/members/instances.h"

#define QX_COMPOSITIONBLOCK_MEMBERS(M)                                                         \
    M(QX_External<QX_STRINGPARAMETER>, COMPBASIS, nullptr, 0)                                  \
    M(QX_External<QX_STRINGPARAMETER>, FLOWBASIS, nullptr, 0)                                  \
    M(QX_External<QX_ARRAY_S<QX_MOLWEIGHT QX_COMMA QX_MOLWEIGHT>>, MWC, nullptr, 0)            \
    M(QX_External<QX_ARRAY_S<QX_VOL_MOL_LIQ QX_COMMA QX_VOL_MOL_LIQ>>, VLSTDC, nullptr, 0)     \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, ZN, nullptr, 0,                    \
      QX_SizedBy(ZN.SetDim(m_ComponentList)))                                                  \
    M(QX_ARRAY_S<QX_MASSFRACTION QX_COMMA QX_MASSFRACTION>, ZMN, nullptr, 0,                   \
      QX_SizedBy(ZMN.SetDim(m_ComponentList)))                                                 \
    M(QX_ARRAY_S<QX_FRACTION QX_COMMA QX_FRACTION>, ZVLSTDN, nullptr, 0,                       \
      QX_SizedBy(ZVLSTDN.SetDim(m_ComponentList)))

// The statements of both blocks: name, number, group ordinal; one equation per component each.
#define QX_COMPOSITIONBLOCK_STATEMENTS(S, IF) \
    S(MassFractions,            1, 1)          \
    S(StandardVolumeFractions,  2, 2)

QX_STATEMENT_TABLE(QX_COMPOSITIONBLOCK_STATEMENTS)
class TESSEL_API QX_ASSAY : public QX_GENERICMODEL {
    QX_CONTAINER(QX_ASSAY, QX_GENERICMODEL, QX_COMPOSITIONBLOCK_MEMBERS)
    QX_STATEMENTS(QX_COMPOSITIONBLOCK_STATEMENTS)

public:
    // Sums over the block's components of the current values; the iterator is not read.
    double Sigma000000000B278590(QX_StringSetIter&);   // ZN
    double Sigma000000000B278890(QX_StringSetIter&);   // ZN
    double Sigma000000000B278B50(QX_StringSetIter&);   // MWC * ZN
    double Sigma000000000B278C90(QX_StringSetIter&);   // ZN * VLSTDC

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

class TESSEL_API QX_BLEND : public QX_GENERICMODEL {
    QX_CONTAINER(QX_BLEND, QX_GENERICMODEL, QX_COMPOSITIONBLOCK_MEMBERS)
    QX_STATEMENTS(QX_COMPOSITIONBLOCK_STATEMENTS)

public:
    double Sigma000000000B279090(QX_StringSetIter&);   // ZN
    double Sigma000000000B279150(QX_StringSetIter&);   // ZN
    double Sigma000000000B279750(QX_StringSetIter&);   // MWC * ZN
    double Sigma000000000B279E10(QX_StringSetIter&);   // ZN * VLSTDC

private:
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};
