// The one class shape of variable and parameter types. A type is one table row; a cell written
// NONE is not overridden, so the parent (a generated type or the host class) answers.
#pragma once
#include <cstdint>
#include "tessel/export.h"
#include "tessel/base/functions.h"
#include "ztvexp.h"

namespace tessel::types {
struct None {
    constexpr operator double() const { return 0.0; }
    constexpr operator int() const { return 0; }
    constexpr operator const char*() const { return nullptr; }
};
inline constexpr None none{};
constexpr bool Given(None) { return false; }

template <class V>
constexpr bool Given(const V&) {
    return true;
}
}  // namespace tessel::types

#define NONE ::tessel::types::none

// ---- common to every kind ----------------------------------------------------------------------

// Opens the class; the kind's declaration adds its overrides and closes it.
#define QX_TYPE_HEAD(T, PARENT)                                                            \
    class TESSEL_API T : public PARENT {                                                   \
    public:                                                                                \
        explicit T(bool initialise = true);                                                \
        ~T() override;                                                                     \
        T& operator*();                                                                    \
        static void* operator new(size_t size) { return ::tessel::AllocateObject(size); } \
        static void operator delete(void* block) noexcept;

// Base parts are built uninitialised, so the host initialises the object once, after the
// most-derived overrides are in place.
#define QX_TYPE_BODY(T, PARENT, INITIALISER)                                               \
    T::T(bool initialise) : PARENT(false) {                                                \
        if (initialise) INITIALISER::InitializeSystemAttributes();                         \
    }                                                                                      \
    T::~T() = default;                                                                     \
    [[maybe_unused]] T& T::operator*() { return *this; }                                   \
    void T::operator delete(void* block) noexcept { LibraryFree(block); }

// A default held in a function-local static, built on first use from the cell in the given form
// (double, int32_t or const char*).
#define QX_TYPE_DEFAULT(T, PARENT, Operation, FORM, CELL)                                  \
    QX_Value* T::Operation() const {                                                       \
        if constexpr (::tessel::types::Given(CELL)) {                                      \
            static QX_Value Default(static_cast<FORM>(CELL), 0u);                          \
            return &Default;                                                               \
        } else {                                                                           \
            return PARENT::Operation();                                                    \
        }                                                                                  \
    }

// A constant answered directly, with no static (unit-table position, description).
#define QX_TYPE_CONSTANT(T, PARENT, RESULT, Operation, CELL)                               \
    RESULT T::Operation() const {                                                          \
        if constexpr (::tessel::types::Given(CELL)) return static_cast<RESULT>(CELL);      \
        else return PARENT::Operation();                                                   \
    }

// A valid set: the set literal's value first, then the default that refers to it. A null literal
// gives the empty set.
#define QX_TYPE_SET(T, Operation, LITERAL)                                                 \
    QX_Value* T::Operation() const {                                                       \
        static QX_StrSetValue Value(static_cast<const char*>(LITERAL));                    \
        static QX_Value Default(Value, 0u);                                                \
        return &Default;                                                                   \
    }

// The value, bounds, quantity, unit and unit-table position shared by real variables and real
// parameters.
#define QX_TYPE_REAL_DECLARE                                                               \
    int QX_PQCol() const override;                                                         \
    int QX_PQRow() const override;                                                         \
    QX_Value* QX_DefaultVALUE() const override;                                            \
    QX_Value* QX_DefaultLOWER() const override;                                            \
    QX_Value* QX_DefaultPHYSICALQUANTITY() const override;                                 \
    QX_Value* QX_DefaultBASEUOMNAME() const override;                                      \
    QX_Value* QX_DefaultUPPER() const override;

#define QX_TYPE_REAL_DEFINE(T, PARENT, VALUE, LOWER, UPPER, QUANTITY, UNIT, ROW, COL)      \
    QX_TYPE_CONSTANT(T, PARENT, int, QX_PQCol, COL)                                        \
    QX_TYPE_CONSTANT(T, PARENT, int, QX_PQRow, ROW)                                        \
    QX_TYPE_DEFAULT(T, PARENT, QX_DefaultVALUE, double, VALUE)                             \
    QX_TYPE_DEFAULT(T, PARENT, QX_DefaultLOWER, double, LOWER)                             \
    QX_TYPE_DEFAULT(T, PARENT, QX_DefaultPHYSICALQUANTITY, const char*, QUANTITY)          \
    QX_TYPE_DEFAULT(T, PARENT, QX_DefaultBASEUOMNAME, const char*, UNIT)                   \
    QX_TYPE_DEFAULT(T, PARENT, QX_DefaultUPPER, double, UPPER)

// ---- real variable types -----------------------------------------------------------------------

#define QX_REALVAR_DECLARE(T, PARENT, VALUE, LOWER, UPPER, QUANTITY, UNIT, ROW, COL, SCALE) \
    QX_TYPE_HEAD(T, PARENT)                                                                \
        QX_TYPE_REAL_DECLARE                                                               \
        QX_Value* QX_DefaultSCALE() const override;                                        \
    };

#define QX_REALVAR_DEFINE(T, PARENT, VALUE, LOWER, UPPER, QUANTITY, UNIT, ROW, COL, SCALE) \
    QX_TYPE_BODY(T, PARENT, QX_Variable)                                                   \
    QX_TYPE_REAL_DEFINE(T, PARENT, VALUE, LOWER, UPPER, QUANTITY, UNIT, ROW, COL)          \
    QX_TYPE_DEFAULT(T, PARENT, QX_DefaultSCALE, double, SCALE)

// ---- real parameter types ----------------------------------------------------------------------

#define QX_REALPARAM_DECLARE(T, VALUE, LOWER, UPPER, QUANTITY, UNIT, ROW, COL, DESCRIPTION) \
    QX_TYPE_HEAD(T, QX_REALPARAMETER)                                                       \
        const char* QX_DefaultDESCRIPTION() const override;                                 \
        QX_TYPE_REAL_DECLARE                                                                \
    };

#define QX_REALPARAM_DEFINE(T, VALUE, LOWER, UPPER, QUANTITY, UNIT, ROW, COL, DESCRIPTION)      \
    QX_TYPE_BODY(T, QX_REALPARAMETER, QX_REALPARAMETER)                                         \
    QX_TYPE_CONSTANT(T, QX_REALPARAMETER, const char*, QX_DefaultDESCRIPTION, DESCRIPTION)      \
    QX_TYPE_REAL_DEFINE(T, QX_REALPARAMETER, VALUE, LOWER, UPPER, QUANTITY, UNIT, ROW, COL)

// ---- integer parameter types -------------------------------------------------------------------

#define QX_INTEGERPARAM_DECLARE(T, VALUE)                                                  \
    QX_TYPE_HEAD(T, QX_INTEGERPARAMETER)                                                   \
        QX_Value* QX_DefaultVALUE() const override;                                        \
    };

#define QX_INTEGERPARAM_DEFINE(T, VALUE)                                                   \
    QX_TYPE_BODY(T, QX_INTEGERPARAMETER, QX_INTEGERPARAMETER)                              \
    QX_TYPE_DEFAULT(T, QX_INTEGERPARAMETER, QX_DefaultVALUE, int32_t, VALUE)

// ---- string parameter types --------------------------------------------------------------------

#define QX_STRINGPARAM_DECLARE(T, VALUE, VALID)                                            \
    QX_TYPE_HEAD(T, QX_STRINGPARAMETER)                                                    \
        QX_Value* QX_DefaultVALUE() const override;                                        \
        QX_Value* QX_DefaultVALID() const override;                                        \
    };

#define QX_STRINGPARAM_DEFINE(T, VALUE, VALID)                                             \
    QX_TYPE_BODY(T, QX_STRINGPARAMETER, QX_STRINGPARAMETER)                                \
    QX_TYPE_DEFAULT(T, QX_STRINGPARAMETER, QX_DefaultVALUE, const char*, VALUE)            \
    QX_TYPE_SET(T, QX_DefaultVALID, VALID)
