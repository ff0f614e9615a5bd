// The one class shape of variable and parameter types. A type is one table row; a cell written
// NONE is not overridden, so the parent (a generated type or the host class) answers.
#pragma once
#include "tessel/export.h"
#include "tessel/frame/functions.h"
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

// ---- real variable types ---------------------------------------------------------------------

#define QX_REALVAR_DECLARE(T, PARENT, VALUE, LOWER, UPPER, QUANTITY, UNIT, ROW, COL, SCALE) \
    class TESSEL_API T : public PARENT {                                                   \
    public:                                                                                \
        explicit T(bool initialise = true);                                                \
        ~T() override;                                                                     \
        T& operator*() { return *this; }                                                   \
        int QX_PQCol() const override;                                                     \
        int QX_PQRow() const override;                                                     \
        QX_Value* QX_DefaultVALUE() const override;                                        \
        QX_Value* QX_DefaultLOWER() const override;                                        \
        QX_Value* QX_DefaultPHYSICALQUANTITY() const override;                             \
        QX_Value* QX_DefaultBASEUOMNAME() const override;                                  \
        QX_Value* QX_DefaultSCALE() const override;                                        \
        QX_Value* QX_DefaultUPPER() const override;                                        \
        static void* operator new(size_t size) { return ::tessel::AllocateObject(size); } \
        static void operator delete(void* block) noexcept;                                 \
    };

#define QX_TYPE_NUMBER(T, PARENT, Operation, CELL)                                         \
    QX_Value* T::Operation() const {                                                       \
        if constexpr (::tessel::types::Given(CELL)) {                                      \
            static QX_Value Default(double(CELL), 0u);                                     \
            return &Default;                                                               \
        } else {                                                                           \
            return PARENT::Operation();                                                    \
        }                                                                                  \
    }
#define QX_TYPE_TEXT(T, PARENT, Operation, CELL)                                           \
    QX_Value* T::Operation() const {                                                       \
        if constexpr (::tessel::types::Given(CELL)) {                                      \
            static QX_Value Default(static_cast<const char*>(CELL), 0u);                   \
            return &Default;                                                               \
        } else {                                                                           \
            return PARENT::Operation();                                                    \
        }                                                                                  \
    }
#define QX_TYPE_INT(T, PARENT, Operation, CELL)                                            \
    int T::Operation() const {                                                             \
        if constexpr (::tessel::types::Given(CELL)) return int(CELL);                      \
        else return PARENT::Operation();                                                   \
    }

#define QX_REALVAR_DEFINE(T, PARENT, VALUE, LOWER, UPPER, QUANTITY, UNIT, ROW, COL, SCALE) \
    T::T(bool initialise) : PARENT(false) {                                                \
        if (initialise) QX_Variable::InitializeSystemAttributes();                         \
    }                                                                                      \
    T::~T() = default;                                                                     \
    void T::operator delete(void* block) noexcept { LibraryFree(block); }                  \
    QX_TYPE_INT(T, PARENT, QX_PQCol, COL)                                                  \
    QX_TYPE_INT(T, PARENT, QX_PQRow, ROW)                                                  \
    QX_TYPE_NUMBER(T, PARENT, QX_DefaultVALUE, VALUE)                                      \
    QX_TYPE_NUMBER(T, PARENT, QX_DefaultLOWER, LOWER)                                      \
    QX_TYPE_TEXT(T, PARENT, QX_DefaultPHYSICALQUANTITY, QUANTITY)                          \
    QX_TYPE_TEXT(T, PARENT, QX_DefaultBASEUOMNAME, UNIT)                                   \
    QX_TYPE_NUMBER(T, PARENT, QX_DefaultSCALE, SCALE)                                      \
    QX_TYPE_NUMBER(T, PARENT, QX_DefaultUPPER, UPPER)
