// Host values: set values, the assignment and default value object, set iteration, enumerations.
#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include "ztvexp/export.h"

// Specification codes. The library uses 1, 2, 4 and 8; the host gives them their meaning.
enum QX_SpecType : int32_t {};
// Member directions: 0 for anything that is not a port, 4 an input port, 8 an output port.
enum QX_Direction : int32_t { QX_DIRECTION_NONE = 0, QX_DIRECTION_INPUT = 4, QX_DIRECTION_OUTPUT = 8 };
// Host port types: 0, 1 and 2 as the library gives them.
enum QX_HostPortType : int32_t {};
using QX_AssignStatus = int32_t;

class QX_Containable;
namespace ztv {
// The host's two readers of a value, v() and fv(): both give the current value. Assignments and
// SetUpEquations read through v(), JacPattern through fv(); while the host runs one of its equation
// passes on the thread (ztv::RunSetUpEquations, ztv::RunJacPattern), a read through the other one is
// recorded against the model as a misread.
enum class Accessor : uint8_t { Value, FixedValue };
ZTVEXP_API void NoteRead(const QX_Containable* member, Accessor accessor);
// A value that is no member: what it is, for the record.
ZTVEXP_API void NoteRead(const char* what, Accessor accessor);
}  // namespace ztv

// Operators of expression programs.
enum EOp : int32_t {
    EndList = 0, Identity = 1, And = 5, Or = 6, Equal = 8, Greater = 9, Less = 10, GreaterEqual = 11,
    LessEqual = 12, NotEqual = 13, Negate = 15, Op17 = 17, IntPart = 18, Add = 19, Subtract = 20,
    Multiply = 21, Divide = 22, RaiseToPower = 24, Sqrt = 35, Exp = 36, Ln = 37, Abs = 39, Sqr = 40,
    SumList = 44, ProductList = 45, MaxList = 46, MinList = 47, SimulationTime = 55, Delay = 57,
    Max = 98, Min = 99
};

// A host value: empty, a number, a text, or a set of members (texts or integers), kept in
// insertion order.
class ZTVEXP_API KWValue {
public:
    enum class Kind : uint8_t { Empty, Integer, Real, Text, Set };
    struct Member {
        bool isInteger = false;
        int32_t number = 0;
        std::string text;
    };

    KWValue();
    // A copy builds its own index of members when it needs one.
    KWValue(const KWValue& other);
    KWValue(KWValue&& other) noexcept;
    KWValue& operator=(const KWValue& other);
    KWValue& operator=(KWValue&& other) noexcept;
    ~KWValue();
    static KWValue OfInteger(int32_t v);
    static KWValue OfReal(double v);
    static KWValue OfText(const char* v);

    // 0 when the texts are equal ignoring case (folded to lower case); null sorts first.
    static int CompareCI(const char* a, const char* b);

    int SetSize() const;
    // Empties the value, keeping its kind (the argument is the host's and passes unread).
    void Clear(int);
    // Membership of a text (ignoring case) in a set.
    int operator>=(const char* text) const;
    KWValue& operator+=(const char* text);
    KWValue& operator+=(int32_t member);
    KWValue& operator+=(const KWValue& other);   // union
    KWValue& operator-=(const KWValue& other);   // difference
    KWValue& operator*=(const KWValue& other);   // intersection
    friend ZTVEXP_API KWValue operator+(const KWValue& a, const KWValue& b);
    friend ZTVEXP_API KWValue operator-(const KWValue& a, const KWValue& b);
    friend ZTVEXP_API KWValue operator*(const KWValue& a, const KWValue& b);
    bool operator==(const KWValue& other) const;

    Kind kind() const { return m_kind; }
    const std::vector<Member>& members() const { return m_members; }
    int32_t integer() const { return m_integer; }
    double real() const { return m_real; }
    const char* text() const { return m_text.c_str(); }

    // The host's value-type code: 8 flags a set, 5 a text (and, with 8, a set whose first member is
    // a text), 2 an integer (likewise), 3 a real, 0 nothing.
    uint16_t ValueType() const;
    // A text value's text; a set's member i as a text (null for an integer member). "" when none.
    const char* String() const;
    const char* String(int i) const;
    // An integer value; a set's member i as an integer (0 for a text member). 0 when none.
    int32_t Integer() const;
    int32_t Integer(int i) const;

protected:
    bool contains(const Member& m) const;
    // Adds m unless the set holds it; a large set keeps an index of its members, so that a set grown
    // one member at a time grows in linear time.
    void add(Member m);
    struct Index;
    Kind m_kind = Kind::Empty;
    int32_t m_integer = 0;
    double m_real = 0.0;
    std::string m_text;
    std::vector<Member> m_members;
    // Of the members, while only add changes them; dropped by every other change.
    std::unique_ptr<Index> m_index;
};

class ZTVEXP_API QX_SetValue : public KWValue {
public:
    QX_SetValue() { m_kind = Kind::Set; }
    explicit QX_SetValue(const KWValue& v);
    // The empty set; the 16-bit argument is the host's kind code (8 for a set) and passes unread.
    explicit QX_SetValue(short) : QX_SetValue() {}
    // The set of one integer.
    explicit QX_SetValue(int32_t member) : QX_SetValue() { *this += member; }
};

// A set of texts from a set literal: every element followed by a double quote ("a\"b\"").
// A null literal is the empty set; the empty text and a blank are legal elements.
class ZTVEXP_API QX_StrSetValue : public QX_SetValue {
public:
    explicit QX_StrSetValue(const char* literal);
    QX_StrSetValue(const QX_SetValue& other);
};

// The integers from..to, or those of a set literal ("1\"" is {1}, "1\":4\"" the integers 1 to 4); a
// null literal is the empty set.
class ZTVEXP_API QX_IntSetValue : public QX_SetValue {
public:
    QX_IntSetValue(int32_t from, int32_t to);
    explicit QX_IntSetValue(const char* literal);
};

// The text value of two texts joined without a separator; a null text counts as empty.
ZTVEXP_API KWValue QX_Concat(const char* a, const char* b);

enum class QX_ValueKind : uint8_t { Integer, Real, Bool, Text, Set, Host, Spec };

// The value object of one assignment (value, context, level, ordinal) or of one default (value, n).
// It borrows texts and sets: it lives only as long as what it was built from.
class ZTVEXP_API QX_Value {
public:
    QX_Value(int32_t v, unsigned context, unsigned level, int32_t ordinal);
    QX_Value(double v, unsigned context, unsigned level, int32_t ordinal);
    QX_Value(bool v, unsigned context, unsigned level, int32_t ordinal);
    QX_Value(const char* v, unsigned context, unsigned level, int32_t ordinal);
    QX_Value(const QX_SetValue& v, unsigned context, unsigned level, int32_t ordinal);
    QX_Value(const KWValue& v, unsigned context, unsigned level, int32_t ordinal);
    QX_Value(QX_SpecType v, unsigned context, unsigned level, int32_t ordinal);
    // Default forms.
    QX_Value(double v, unsigned second);
    QX_Value(int32_t v, unsigned second);
    QX_Value(const char* v, unsigned second);
    QX_Value(const QX_SetValue& v, unsigned second);
    QX_Value(const QX_Value&) = delete;
    QX_Value& operator=(const QX_Value&) = delete;

    QX_ValueKind kind() const { return m_kind; }
    int32_t integer() const { return m_integer; }
    double real() const { return m_real; }
    bool logical() const { return m_bool; }
    const char* text() const { return m_text; }
    const KWValue* set() const { return m_set; }
    QX_SpecType spec() const { return QX_SpecType(m_integer); }
    // A number of any numeric kind as a double.
    double number() const;
    unsigned context() const { return m_context; }
    unsigned level() const { return m_level; }
    int32_t ordinal() const { return m_ordinal; }
    bool isDefault() const { return m_default; }
    unsigned second() const { return m_context; }
    // Gives the object another number or text, keeping its flags.
    void ResetValue(double v);
    void ResetValue(const char* v);

private:
    QX_ValueKind m_kind;
    bool m_default = false;
    bool m_bool = false;
    int32_t m_integer = 0;
    double m_real = 0.0;
    const char* m_text = nullptr;
    const KWValue* m_set = nullptr;
    unsigned m_context = 0;
    unsigned m_level = 0;
    int32_t m_ordinal = 0;
};

// Iteration over the members of a set: the first Next() moves to the first member.
class ZTVEXP_API QX_SetIter {
public:
    explicit QX_SetIter(const KWValue& set) : m_set(&set) {}
    explicit QX_SetIter(KWValue&& set) : m_own(std::move(set)) { m_set = &*m_own; }
    virtual ~QX_SetIter();
    QX_SetIter(const QX_SetIter&) = delete;
    QX_SetIter& operator=(const QX_SetIter&) = delete;
    bool Next();
    void Reset() { m_pos = -1; }
    int Elements() const { return int(m_set->members().size()); }
    // The current member, as the host records it for nonzeros and terms.
    const KWValue::Member* current() const;
    // The current member as an integer (0 for a text) or a text (null for an integer).
    int Integer() const;
    const char* String() const;

protected:
    const KWValue* m_set;
    std::optional<KWValue> m_own;
    int m_pos = -1;
};

class ZTVEXP_API QX_StringSetIter : public QX_SetIter {
public:
    explicit QX_StringSetIter(const QX_SetValue& set) : QX_SetIter(set) {}
    explicit QX_StringSetIter(const KWValue& set) : QX_SetIter(set) {}
    // A temporary set is kept by the iteration, whatever its class.
    explicit QX_StringSetIter(QX_SetValue&& set) : QX_SetIter(std::move(set)) {}
    explicit QX_StringSetIter(KWValue&& set) : QX_SetIter(std::move(set)) {}
    const char* fv() const;
    const char* v() const;
    // The current member's text, unchecked: the host's own read.
    const char* HostText() const;
};

class ZTVEXP_API QX_IntegerSetIter : public QX_SetIter {
public:
    explicit QX_IntegerSetIter(const QX_IntSetValue& set) : QX_SetIter(set) {}
    explicit QX_IntegerSetIter(const QX_SetValue& set) : QX_SetIter(set) {}
    explicit QX_IntegerSetIter(const KWValue& set) : QX_SetIter(set) {}
    explicit QX_IntegerSetIter(QX_IntSetValue&& set) : QX_SetIter(std::move(set)) {}
    explicit QX_IntegerSetIter(QX_SetValue&& set) : QX_SetIter(std::move(set)) {}
    explicit QX_IntegerSetIter(KWValue&& set) : QX_SetIter(std::move(set)) {}
    int fv() const;
    int v() const;
    // The current member's number, unchecked: the host's own read.
    int HostNumber() const;
};
