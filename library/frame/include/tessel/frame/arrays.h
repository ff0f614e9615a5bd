// Keyed arrays: one element of T per key, or per combination of keys, of the array's index sets.
// The base keeps the elements; the template makes them (NewElement) and finds them (operator()).
#pragma once
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "stratum.h"
#include "tessel/export.h"
#include "tessel/base/errors.h"
#include "tessel/base/functions.h"
#include "tessel/frame/limits.h"
#include "ztvexp.h"

namespace tessel::frame {

// Keys that name no element: the caller's error, reported rather than answered with nothing.
class TESSEL_API MissingElement : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};
[[noreturn]] TESSEL_API void ReportMissingElement(const QX_Containable& array, const std::string& keys);

// How many of the elements the sets call for (one per combination of their members) an array of
// `count` elements lacks after its sizing: those NewElement could not make.
TESSEL_API int32_t Shortfall(int count, std::initializer_list<const KWValue*> sets);
inline const KWValue* SetOf(QX_Set& set) { return &set.v(); }
// An array's note of a sizing refused for its elements, those of several sets: below -kElementsMark,
// which no set's members reach; counts past kElementsMark - 1 (three sets of 1024 members and more)
// are noted as that.
inline constexpr int32_t kElementsMark = 1 << 30;
constexpr int32_t ElementsPastMark(int64_t elements) {
    return -kElementsMark - int32_t(elements < kElementsMark ? elements : kElementsMark - 1);
}
constexpr int64_t ElementsPast(int32_t refused) {
    return refused < -kElementsMark ? -int64_t(refused) - kElementsMark : 0;
}
// Whether the set's members may size an array of T.
template <class T>
bool Admits(QX_Set& set) {
    return SetSizeOf(set.v()) <= MaxSetMembers<T>();
}

// Appended piece by piece: prepending to a string (a text + a string) draws a false -Wrestrict from
// GCC 12 at -O3 once inlined.
inline std::string KeyText(const char* key) {
    if (!key) return "null";
    std::string text(1, '"');
    text += key;
    text += '"';
    return text;
}
inline std::string KeyText(int key) { return std::to_string(key); }

template <class T, class... Keys>
T& Element(QX_Type* found, const QX_Containable& array, const Keys&... keys) {
    if (!found) [[unlikely]] {
        std::string text;
        ((text += text.empty() ? "" : ",", text += KeyText(keys)), ...);
        ReportMissingElement(array, text);
    }
    return *static_cast<T*>(found);
}

// A new object in a block from the host allocator; null when there is no block. An exception from
// the constructor returns the block and passes on.
template <class E, class... Args>
E* Construct(Args&&... args) {
    void* block = LibraryAllocate(sizeof(E));
    if (!block) return nullptr;
    try {
        return ::new (block) E(std::forward<Args>(args)...);
    } catch (...) {
        LibraryFree(block);
        throw;
    }
}

// Library classes free their blocks themselves; host classes get a library destroying operation.
template <class T>
constexpr bool kFreesThroughLibrary = requires { &T::operator delete; };

template <class T>
class HostElement final : public T {
public:
    using T::T;
    HostElement() = default;
    static void operator delete(void* block) noexcept { LibraryFree(block); }
};

// A new default object of T for the host: a container type complete with no owner, a variable or
// parameter type initialised, a keyed array or multiport by its constructor without arguments.
template <class T>
QX_Type* NewElement() {
    if constexpr (std::is_constructible_v<T, bool, QX_Container*>) return Construct<T>(true, nullptr);
    else if constexpr (kFreesThroughLibrary<T> && std::is_constructible_v<T, bool>) return Construct<T>(true);
    else if constexpr (kFreesThroughLibrary<T>) return Construct<T>();
    else if constexpr (std::is_constructible_v<T, bool>) return Construct<HostElement<T>>(true);
    else return Construct<HostElement<T>>();
}

}  // namespace tessel::frame

#define QX_FRAME_ARRAY_TEMPLATE(Name, Base, PARAMS, ARGS)                                           \
    template <class T, class T2>                                                                \
    class Name : public Base {                                                                  \
    public:                                                                                     \
        Name();                                                                                 \
        Name(const Name& other);                                                                \
        Name(Name&& other) noexcept;                                                            \
        Name& operator=(const Name& other);                                                     \
        Name& operator=(Name&& other) noexcept;                                                 \
        ~Name() override;                                                                       \
        Name& operator*() { return *this; }                                                     \
        Name& v() { return *this; }                                                             \
        T& operator() PARAMS { return ::tessel::frame::Element<T>(this->Find ARGS, *this, QX_FRAME_UNPACK ARGS); } \
        QX_Type* NewElement() override {                                                        \
            return ::tessel::Guarded("NewElement", static_cast<QX_Type*>(nullptr),              \
                                     [] { return ::tessel::frame::NewElement<T>(); });          \
        }                                                                                       \
        /* Sizes through the base, one set per key, and notes the elements it could not make: */ \
        /* the owner's next pass reports them rather than go on without them. A set past the */ \
        /* most an array of T may take sizes nothing, noted as its size less than zero: the */  \
        /* owner's next pass refuses it. */                                                     \
        /* Over several sets the elements, one per combination, have their own bound: past */ \
        /* it the array sizes nothing either. */                                                \
        template <class... Sets>                                                                \
        void SetDim(Sets&... sets) {                                                            \
            int32_t past = 0;                                                                   \
            int64_t elements = 1;                                                               \
            const auto check = [&past, &elements](QX_Set& set) {                                \
                if (past) return;                                                               \
                if (!::tessel::frame::Admits<T>(set)) past = SetSizeOf(set.v());                \
                else elements *= SetSizeOf(set.v());                                            \
            };                                                                                  \
            (check(sets), ...);                                                                 \
            if (past) {                                                                         \
                m_refused = -past;                                                              \
                return;                                                                         \
            }                                                                                   \
            if (elements > MostElements()) {                                                    \
                m_refused = ::tessel::frame::ElementsPastMark(elements);                        \
                return;                                                                         \
            }                                                                                   \
            Base::SetDim(sets...);                                                              \
            m_refused = ::tessel::frame::Shortfall(this->Count(), {::tessel::frame::SetOf(sets)...}); \
        }                                                                                       \
        int32_t RefusedElements() const { return m_refused < -::tessel::frame::kElementsMark ? 0 : m_refused; } \
        int64_t ElementsPast() const { return ::tessel::frame::ElementsPast(m_refused); }       \
        static constexpr int64_t MostPerSet() { return ::tessel::MaxSetMembers<T>(); }          \
        static constexpr int64_t MostElements() { return ::tessel::MaxElements<T>(); }          \
        static void* operator new(size_t size) { return ::tessel::AllocateObject(size); }       \
        static void operator delete(void* block) noexcept { LibraryFree(block); }               \
                                                                                                \
    private:                                                                                    \
        /* The elements the last sizing lacked; less than zero, the size of a set past the limit */ \
        /* or, below -kElementsMark, the elements of several sets past theirs. The templates */ \
        /* add no data to their bases but this, which their padding holds. */                  \
        int32_t m_refused = 0;                                                                  \
    };                                                                                          \
    /* Defined out of the class, so that every listed instance compiles and exports them: the */ \
    /* driver, for one, builds port types, which have no factory, through their array. */      \
    template <class T, class T2>                                                                \
    Name<T, T2>::Name() = default;                                                              \
    template <class T, class T2>                                                                \
    Name<T, T2>::Name(const Name& other) = default;                                             \
    template <class T, class T2>                                                                \
    Name<T, T2>::Name(Name&& other) noexcept = default;                                         \
    template <class T, class T2>                                                                \
    Name<T, T2>& Name<T, T2>::operator=(const Name& other) = default;                           \
    template <class T, class T2>                                                                \
    Name<T, T2>& Name<T, T2>::operator=(Name&& other) noexcept = default;                       \
    template <class T, class T2>                                                                \
    Name<T, T2>::~Name() = default;
#define QX_FRAME_UNPACK(...) __VA_ARGS__

QX_FRAME_ARRAY_TEMPLATE(QX_ARRAY_S, QX_BASE_S, (const char* a), (a))
QX_FRAME_ARRAY_TEMPLATE(QX_ARRAY_I, QX_BASE_I, (int a), (a))
QX_FRAME_ARRAY_TEMPLATE(QX_ARRAY_SS, QX_BASE_SS, (const char* a, const char* b), (a, b))
QX_FRAME_ARRAY_TEMPLATE(QX_ARRAY_SI, QX_BASE_SI, (const char* a, int b), (a, b))
QX_FRAME_ARRAY_TEMPLATE(QX_ARRAY_IS, QX_BASE_IS, (int a, const char* b), (a, b))
QX_FRAME_ARRAY_TEMPLATE(QX_ARRAY_II, QX_BASE_II, (int a, int b), (a, b))
QX_FRAME_ARRAY_TEMPLATE(QX_ARRAY_SIS, QX_BASE_SIS, (const char* a, int b, const char* c), (a, b, c))
QX_FRAME_ARRAY_TEMPLATE(QX_ARRAY_ISS, QX_BASE_ISS, (int a, const char* b, const char* c), (a, b, c))

// Instances are compiled once, in the library, and exported: QX_ARRAY_INSTANCE(S, QX_FLOW_MOL)
// declares QX_ARRAY_S<QX_FLOW_MOL, QX_FLOW_MOL>.
#define QX_ARRAY_EXTERN(KEYS, T) TESSEL_EXTERN_TEMPLATE(class TESSEL_API QX_ARRAY_##KEYS<T, T>)
#define QX_ARRAY_DEFINE(KEYS, T) template class QX_ARRAY_##KEYS<T, T>;
