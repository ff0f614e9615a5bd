// Structure types for the tests, as a subsystem declares them: a chain of three, a structure of
// another family, and one whose identity differs from the middle one's only in letter case.
#pragma once
#include "stratum.h"
#include "tessel/frame/container.h"

#define QX_TESTATTR_MEMBERS(M)
#define QX_TESTBASECFG_MEMBERS(M) M(QX_REALPARAMETER, K, "Rate constant", 0)
#define QX_TESTCFG_MEMBERS(M)
#define QX_TESTOTHER_MEMBERS(M)
#define QX_TESTCASE_MEMBERS(M)

class QX_TESTATTR : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_TESTATTR, QX_GENERICSTRUCTURE, QX_TESTATTR_MEMBERS)
};
class QX_TESTBASECFG : public QX_TESTATTR {
    QX_CONTAINER(QX_TESTBASECFG, QX_TESTATTR, QX_TESTBASECFG_MEMBERS)
};
class QX_TESTCFG : public QX_TESTBASECFG {
    QX_CONTAINER(QX_TESTCFG, QX_TESTBASECFG, QX_TESTCFG_MEMBERS)
};
class QX_TESTOTHER : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_TESTOTHER, QX_GENERICSTRUCTURE, QX_TESTOTHER_MEMBERS)
};
class QX_TESTCASE : public QX_GENERICSTRUCTURE {
    QX_CONTAINER(QX_TESTCASE, QX_GENERICSTRUCTURE, QX_TESTCASE_MEMBERS)
};
