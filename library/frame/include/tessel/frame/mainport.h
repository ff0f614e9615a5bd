// The main material port: molar flow, mole fractions, temperature, pressure and molar enthalpy.
// The root of the material port family: derived ports call its operations as their base's.
#pragma once
#include "stratum.h"
#include "tessel/frame/type_arrays.h"
#include "tessel/frame/container.h"
#include "tessel/types/types.h"

#define QX_MAINPORT_MEMBERS(M)                                                                      \
    M(QX_FLOW_MOL,    F, "Molar flow rate", 0)                                                      \
    M(QX_ARRAY_S<QX_MOLEFRACTION QX_COMMA QX_MOLEFRACTION>, Z, "Mole fractions", 0,                 \
      QX_SizedBy(Z.SetDim(m_ComponentList)))                                                        \
    M(QX_TEMPERATURE, T, "Temperature", 0)                                                          \
    M(QX_PRESSURE,    P, "Pressure", 0)                                                             \
    M(QX_ENTH_MOL,    H, "Molar enthalpy", 0)

class TESSEL_API QX_MAINPORT : public QX_GENERICPORT {
    QX_CONTAINER(QX_MAINPORT, QX_GENERICPORT, QX_MAINPORT_MEMBERS)
    void Assignments(tessel::frame::Assigner& a);
};
