#include "stratum.h"

#include <atomic>

namespace stratum {
namespace {
// Whether any thread has asked for its hooks: until then every answer is the normal one, given
// without a look-up of the thread's hooks (a call of its own in a loaded library, on every pass).
std::atomic<bool> g_hooksAsked{false};
Hooks& ThreadHooks() {
    thread_local Hooks hooks;
    return hooks;
}
int Answer(std::optional<int> Hooks::*answer) {
    return g_hooksAsked.load(std::memory_order_relaxed) ? (ThreadHooks().*answer).value_or(0) : 0;
}
}  // namespace

// The calling thread's: a test sets and reads the hooks of the objects its own thread drives.
Hooks& TestHooks() {
    g_hooksAsked.store(true, std::memory_order_relaxed);
    return ThreadHooks();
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
        /* Recorded only once a test asks: a long run would keep every call. */                  \
        if (!stratum::g_hooksAsked.load(std::memory_order_relaxed)) return 0;                    \
        stratum::Hooks& hooks = stratum::ThreadHooks();                                          \
        hooks.assignmentCalls.emplace_back(level, context);                                      \
        return hooks.executeAssignments.value_or(0);                                             \
    }                                                                                            \
    int Class::SetUpEquations() {                                                                \
        HostBeginRegistration();                                                                 \
        return stratum::Answer(&stratum::Hooks::setUpEquations);                                 \
    }                                                                                            \
    int Class::JacPattern(int64_t*&, int64_t*&, QX_EquationType**) {                             \
        return stratum::Answer(&stratum::Hooks::jacPattern);                                     \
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
