#include "stratum.h"

namespace stratum {
// The calling thread's: a test sets and reads the hooks of the objects its own thread drives.
Hooks& TestHooks() {
    thread_local Hooks hooks;
    return hooks;
}
}  // namespace stratum

#define STRATUM_DEFINE_GENERIC_BASE(Class, IdText)                                               \
    Class::Class(bool initialise, QX_Container*) {                                               \
        if (initialise) Construct();                                                             \
    }                                                                                            \
    Class::~Class() = default;                                                                   \
    const char* Class::QX_ContainerId() { return IdText; }                                       \
    void Class::SetDims() {}                                                                     \
    int32_t Class::ExecuteAssignments(int level, int context) {                                  \
        stratum::TestHooks().assignmentCalls.emplace_back(level, context);                       \
        return stratum::TestHooks().executeAssignments.value_or(0);                              \
    }                                                                                            \
    int Class::SetUpEquations() {                                                                \
        HostBeginRegistration();                                                                 \
        return stratum::TestHooks().setUpEquations.value_or(0);                                  \
    }                                                                                            \
    int Class::JacPattern(int64_t*&, int64_t*&, QX_EquationType**) {                             \
        return stratum::TestHooks().jacPattern.value_or(0);                                      \
    }                                                                                            \
    bool Class::ContainerDerivesFrom(const char* id) {                                           \
        return id && KWValue::CompareCI(id, QX_ContainerId()) == 0;                              \
    }                                                                                            \
    const char* Class::QX_DefaultDESCRIPTION() const { return QX_ContainerId(); }                \
    QX_Containable* Class::ComponentList() { return &m_ComponentList; }

STRATUM_DEFINE_GENERIC_BASE(QX_GENERICMODEL, "Model GENERICMODEL\tV12")
STRATUM_DEFINE_GENERIC_BASE(QX_GENERICSTREAM, "Model GENERICSTREAM\tV12")
STRATUM_DEFINE_GENERIC_BASE(QX_GENERICPORT, "Port GENERICPORT\tV12")
STRATUM_DEFINE_GENERIC_BASE(QX_GENERICSTRUCTURE, "Structure GENERICSTRUCTURE\tV12")

// The generic members are the base's own: they live in the object itself.
void QX_GENERICMODEL::Construct() { m_ComponentList.AddProperty(this, "ComponentList", "Component list", QX_DIRECTION_NONE, false); }
void QX_GENERICSTREAM::Construct() { m_ComponentList.AddProperty(this, "ComponentList", "Component list", QX_DIRECTION_NONE, false); }
void QX_GENERICSTRUCTURE::Construct() { m_ComponentList.AddProperty(this, "ComponentList", "Component list", QX_DIRECTION_NONE, false); }
void QX_GENERICPORT::Construct() {
    m_ComponentList.AddProperty(this, "ComponentList", "Component list", QX_DIRECTION_NONE, false);
    m_IsConnected.AddProperty(this, "IsConnected", "Port is connected", QX_DIRECTION_NONE, false);
}
bool QX_GENERICPORT::IsConnected() { return m_IsConnected.NumericValue() != 0.0; }

QX_LENGTHPARAMETER::QX_LENGTHPARAMETER(bool initialise) : QX_REALPARAMETER(false) {
    if (initialise) InitializeSystemAttributes();
}
