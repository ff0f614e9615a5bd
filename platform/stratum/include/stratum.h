// The sibling base library: generic bases of the four kinds of container type.
#pragma once
#include <optional>
#include <utility>
#include <vector>
#include "stratum/export.h"
#include "ztvexp.h"

// Every generic base has a component list, registered as "ComponentList". C++ cannot hold that data
// member beside the virtual ComponentList(), so the member is m_ComponentList.
#define STRATUM_GENERIC_BASE(Class, HostBase)                                              \
    class STRATUM_API Class : public HostBase {                                            \
    public:                                                                                \
        explicit Class(bool initialise = true, QX_Container* owner = nullptr);             \
        ~Class() override;                                                                 \
        static const char* QX_ContainerId();                                               \
        void Construct();                                                                  \
        void SetDims() override;                                                           \
        int32_t ExecuteAssignments(int level, int context) override;                       \
        int SetUpEquations() override;                                                     \
        int JacPattern(int64_t*& pattern, int64_t*& pattern2, QX_EquationType** equations) override; \
        bool ContainerDerivesFrom(const char* id) override;                                \
        const char* QX_DefaultDESCRIPTION() const override;                                \
        QX_Containable* ComponentList() override;                                          \
        STRATUM_GENERIC_EXTRA_##Class                                                      \
        QX_COMPONENTLISTNAME m_ComponentList{true};                                        \
    };

#define STRATUM_GENERIC_EXTRA_QX_GENERICMODEL
#define STRATUM_GENERIC_EXTRA_QX_GENERICSTREAM
#define STRATUM_GENERIC_EXTRA_QX_GENERICSTRUCTURE
// The port's connection flag, registered as "IsConnected", beside the virtual IsConnected().
#define STRATUM_GENERIC_EXTRA_QX_GENERICPORT  \
    bool IsConnected() override;              \
    QX_FalseLOGICALPARAMETER m_IsConnected{true};

STRATUM_GENERIC_BASE(QX_GENERICMODEL, QX_ModelTypeEx2)
STRATUM_GENERIC_BASE(QX_GENERICSTREAM, QX_ModelTypeEx2)
STRATUM_GENERIC_BASE(QX_GENERICPORT, QX_PortTypeEx)
STRATUM_GENERIC_BASE(QX_GENERICSTRUCTURE, QX_StructureTypeEx)

// Arrays with two or three keys, one set per key in key order (S: text key, I: integer key).
namespace stratum::detail {
inline QX_Key Key(const char* k) { return TextKey(k); }
inline QX_Key Key(int k) { return IntegerKey(k); }
inline bool Valid(const char* k) { return k != nullptr; }
inline bool Valid(int) { return true; }
}  // namespace stratum::detail

#define STRATUM_KEYED_BASE2(Class, K1, K2)                                                       \
    class STRATUM_API Class : public QX_KeyedBase {                                              \
    public:                                                                                      \
        void SetDim(QX_Set& a, QX_Set& b) { Resize({&a.HostValue(), &b.HostValue()}); }                          \
        QX_Type* Find(K1 a, K2 b) const {                                                        \
            using namespace stratum::detail;                                                     \
            return Valid(a) && Valid(b) ? FindKeys({Key(a), Key(b)}) : nullptr;                  \
        }                                                                                        \
    };
#define STRATUM_KEYED_BASE3(Class, K1, K2, K3)                                                   \
    class STRATUM_API Class : public QX_KeyedBase {                                              \
    public:                                                                                      \
        void SetDim(QX_Set& a, QX_Set& b, QX_Set& c) { Resize({&a.HostValue(), &b.HostValue(), &c.HostValue()}); }       \
        QX_Type* Find(K1 a, K2 b, K3 c) const {                                                  \
            using namespace stratum::detail;                                                     \
            return Valid(a) && Valid(b) && Valid(c) ? FindKeys({Key(a), Key(b), Key(c)}) : nullptr; \
        }                                                                                        \
    };

STRATUM_KEYED_BASE2(QX_BASE_SS, const char*, const char*)
STRATUM_KEYED_BASE2(QX_BASE_SI, const char*, int)
STRATUM_KEYED_BASE2(QX_BASE_IS, int, const char*)
STRATUM_KEYED_BASE2(QX_BASE_II, int, int)
STRATUM_KEYED_BASE3(QX_BASE_SIS, const char*, int, const char*)
STRATUM_KEYED_BASE3(QX_BASE_ISS, int, const char*, const char*)

// A real parameter for lengths.
class STRATUM_API QX_LENGTHPARAMETER : public QX_REALPARAMETER {
public:
    explicit QX_LENGTHPARAMETER(bool initialise = true);
    QX_LENGTHPARAMETER& operator*() { return *this; }
};

namespace stratum {
// What the generic bases answer, for tests; unset means the normal answer (status 0, count 0). Each
// thread has its own hooks: they act on the calls that thread makes.
struct Hooks {
    std::optional<int> setUpEquations;
    std::optional<int> jacPattern;
    std::optional<int32_t> executeAssignments;
    std::vector<std::pair<int, int>> assignmentCalls;   // (level, context) received, in order
};
STRATUM_API Hooks& TestHooks();
}  // namespace stratum
