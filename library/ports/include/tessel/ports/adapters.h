// Streams exchanged with the steady-state simulator: its port in SI units and the two adapters that
// convert between that port and the mole-fraction port.
#pragma once
#include "tessel/ports/material.h"

// Plain numbers: the adapters' equations fix the units (kmol/s, K, Pa, J/kmol, m3/kmol).
#define QX_MOLEFRACTIONPORT_SI_MEMBERS(M)                                             \
    M(QX_EXPORTPARAM, EXPORTAS, nullptr, 0)                                           \
    M(QX_NOTYPE, F, "Molar flow rate", 0)                                             \
    M(QX_NOTYPE, T, "Temperature", 0)                                                 \
    M(QX_NOTYPE, P, "Pressure", 0)                                                    \
    M(QX_NOTYPE, H, "Molar enthalpy", 0)                                              \
    M(QX_NOTYPE, V, "Molar volume", 0)                                                \
    M(QX_ARRAY_S<QX_NOTYPE QX_COMMA QX_NOTYPE>, Z, "Mole fractions", 0,               \
      QX_SizedBy(Z.SetDim(m_ComponentList)))

class TESSEL_API QX_MOLEFRACTIONPORT_SI : public QX_GENERICPORT {
    QX_CONTAINER(QX_MOLEFRACTIONPORT_SI, QX_GENERICPORT, QX_MOLEFRACTIONPORT_SI_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};

#define QX_TOVANFEED_MEMBERS(M)                                              \
    M(QX_MOLEFRACTIONPORT_SI, EXPORT, nullptr, 4, QX_HostPort(0))            \
    M(QX_MOLEFRACTIONPORT,    FEED,   nullptr, 8, QX_HostPort(0))

// The statements of both adapters: name, number, group ordinal; the fractions one per shared
// component.
#define QX_ADAPTER_STATEMENTS(S, IF) \
    S(Flow,         1, 1)             \
    S(Temperature,  2, 2)             \
    S(Pressure,     3, 3)             \
    S(Enthalpy,     4, 4)             \
    S(Volume,       5, 5)             \
    S(Fractions,    6, 6)

QX_STATEMENT_TABLE(QX_ADAPTER_STATEMENTS)
class TESSEL_API QX_TOVANFEED : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TOVANFEED, QX_GENERICMODEL, QX_TOVANFEED_MEMBERS)
    QX_STATEMENTS(QX_ADAPTER_STATEMENTS)
    void Assignments(tessel::frame::Assigner& a);
    void Equations(tessel::frame::EquationWriter& e);
};

#define QX_TOVANPRODUCT_MEMBERS(M)                                                                            \
    M(QX_EXPORTFLASHTYPE,     FLASHTYPE,   "Flash type for the Tovan stream to be attached to this port", 0) \
    M(QX_VALIDPHASETYPE,      VALIDPHASES, "Valid phases", 0)                                                 \
    M(QX_MOLEFRACTIONPORT,    PROD,        nullptr, 4, QX_HostPort(0))                                        \
    M(QX_MOLEFRACTIONPORT_SI, EXPORT,      nullptr, 8, QX_HostPort(0))

class TESSEL_API QX_TOVANPRODUCT : public QX_GENERICMODEL {
    QX_CONTAINER(QX_TOVANPRODUCT, QX_GENERICMODEL, QX_TOVANPRODUCT_MEMBERS)
    QX_STATEMENTS(QX_ADAPTER_STATEMENTS)
    void Equations(tessel::frame::EquationWriter& e);
};
