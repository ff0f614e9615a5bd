// Containers and models: equation registration and the expression-program interface.
#pragma once
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>
#include "ztvexp/export.h"
#include "ztvexp/objects.h"

class QX_ProcedureType;
class QX_Variable;
class QX_ModelType;
class QX_PortType;

class ZTVEXP_API QX_EquationType {
public:
    virtual ~QX_EquationType();
};

namespace ztv {

// One call the library made on a model while registering or writing its equations, in call order.
// Kept small (a large model makes millions): what only some kinds carry shares one slot, read through
// the accessors, which answer null, 0 or "" for a kind that does not carry it.
class ZTVEXP_API HostCall {
public:
    enum Kind : uint8_t {
        SetGroupLimits, AddNonZero, AddNonZeroIter, AddConditional, SetLocalEqnCount,  // registration
        ResetExpressions, AddEquation, AddProcEquation, AddOp, TermReal, TermInt, TermText,
        TermVar, TermIntIter, TermStrIter, AddCondExpress, EndCondExpress, AddProcExpression,  // writing
        AddProcCall
    };
    explicit HostCall(Kind k) : kind(k) {}
    Kind kind;

private:
    // The text's number among the texts kept (0: none), in 24 bits beside the kind.
    uint8_t m_textHigh = 0;
    uint16_t m_textLow = 0;

public:
    int32_t index = 0;   // equation index of tokens, AddEquation, EndCondExpress; first index of AddCondExpress
    int32_t group = 0;   // SetGroupLimits, AddEquation; depth of AddCondExpress; total of SetLocalEqnCount
    int32_t integer = 0; // operator, integer constant, integer member

    // TermReal.
    double real() const { return kind == TermReal ? m_slot.real : 0.0; }
    void SetReal(double value) { m_slot.real = value; }
    // AddNonZero, TermVar.
    const QX_VarParamProp* var() const {
        return kind == AddNonZero || kind == TermVar ? static_cast<const QX_VarParamProp*>(m_slot.object) : nullptr;
    }
    // AddProcCall, AddProcExpression, and AddProcEquation's (through its equation).
    const QX_ProcedureType* procedure() const;
    // AddProcEquation: the equation object the host keeps.
    const QX_EquationType* equation() const {
        return kind == AddProcEquation ? static_cast<const QX_EquationType*>(m_slot.object) : nullptr;
    }
    // The object the kind carries: its variable, procedure or equation.
    void SetObject(const void* object) { m_slot.object = object; }
    // Equation or condition name, text constant, text member; each text is kept once, for the life
    // of the process.
    const std::string& text() const;
    void SetText(const char* text);

private:
    union Slot {
        double real;
        const void* object;
    } m_slot{0.0};
};
static_assert(sizeof(HostCall) <= 24);

// Calls in the order made. Grows in blocks, so that a log of millions never copies itself; the
// blocks double up to a large size, so that it takes a few allocations, not one per score of calls
// (a flash's K-values write millions).
class CallLog {
    static_assert(std::is_trivially_copyable_v<HostCall> && std::is_trivially_destructible_v<HostCall>);
    static constexpr size_t kFirstBits = 4, kLastBits = 14;   // blocks of 16 calls doubling to 16384
    static constexpr size_t kGrowing = (size_t(1) << (kLastBits + 1)) - (size_t(1) << kFirstBits);   // the growing blocks' calls
    static size_t Capacity(size_t block) { return size_t(1) << std::min(kFirstBits + block, kLastBits); }
    struct Free {
        void operator()(HostCall* p) const { ::operator delete(p); }
    };

public:
    template <class Call>
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = HostCall;
        using difference_type = std::ptrdiff_t;
        using pointer = Call*;
        using reference = Call&;
        Iterator() = default;
        reference operator*() const { return *m_at; }
        pointer operator->() const { return m_at; }
        Iterator& operator++() {
            if (++m_at == m_blockEnd && m_block + 1 < m_log->m_used) {
                ++m_block;
                m_at = m_log->m_blocks[m_block].get();
                m_blockEnd = m_at + Capacity(m_block);
            }
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.m_at == b.m_at; }
        template <class Other, class = std::enable_if_t<std::is_const_v<Call> && !std::is_const_v<Other>>>
        Iterator(const Iterator<Other>& other) : Iterator(other.m_log, other.m_block, other.m_at, other.m_blockEnd) {}

    private:
        friend class CallLog;
        template <class>
        friend class Iterator;
        Iterator(const CallLog* log, size_t block, Call* at, Call* blockEnd) : m_log(log), m_block(block), m_at(at), m_blockEnd(blockEnd) {}
        const CallLog* m_log = nullptr;
        size_t m_block = 0;
        Call* m_at = nullptr;
        Call* m_blockEnd = nullptr;
    };
    using value_type = HostCall;
    using iterator = Iterator<HostCall>;
    using const_iterator = Iterator<const HostCall>;

    CallLog() = default;
    CallLog(const CallLog& other) {
        for (const HostCall& c : other) push_back(c);
    }
    CallLog(CallLog&& other) noexcept { swap(other); }
    CallLog& operator=(CallLog other) noexcept {
        swap(other);
        return *this;
    }
    void swap(CallLog& other) noexcept {
        m_blocks.swap(other.m_blocks);
        std::swap(m_used, other.m_used);
        std::swap(m_end, other.m_end);
        std::swap(m_blockEnd, other.m_blockEnd);
    }

    void push_back(const HostCall& c) {
        if (m_end == m_blockEnd) return GrowWith(c);
        *m_end++ = c;
    }
    template <class... Args>
    HostCall& emplace_back(Args&&... args) {
        push_back(HostCall(std::forward<Args>(args)...));
        return back();
    }
    // Keeps the blocks for the calls that follow (a model's passes are written again and again).
    void clear() {
        m_used = 0;
        m_end = m_blockEnd = nullptr;
    }
    size_t size() const { return m_used == 0 ? 0 : Start(m_used - 1) + size_t(m_end - m_blocks[m_used - 1].get()); }
    bool empty() const { return m_used == 0; }
    HostCall& front() { return m_blocks.front()[0]; }
    const HostCall& front() const { return m_blocks.front()[0]; }
    HostCall& back() { return m_end[-1]; }
    const HostCall& back() const { return m_end[-1]; }
    HostCall& operator[](size_t i) { return At(i); }
    const HostCall& operator[](size_t i) const { return At(i); }

    // Calls each(first, last) for each block's calls in turn, [first, last) in call order: a reader of
    // millions of calls takes its runs of one kind a block at a time.
    template <class Each>
    void ForEachSpan(Each&& each) const {
        for (size_t b = 0; b < m_used; ++b) {
            const HostCall* first = m_blocks[b].get();
            each(first, b + 1 == m_used ? m_end : first + Capacity(b));
        }
    }

    iterator begin() { return m_used == 0 ? iterator() : iterator(this, 0, m_blocks[0].get(), m_blocks[0].get() + Capacity(0)); }
    iterator end() { return m_used == 0 ? iterator() : iterator(this, m_used - 1, m_end, m_end); }
    const_iterator begin() const { return const_cast<CallLog*>(this)->begin(); }
    const_iterator end() const { return const_cast<CallLog*>(this)->end(); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

private:
    void Grow() {
        const size_t n = Capacity(m_used);
        if (m_used == m_blocks.size()) {
            if (m_blocks.size() == m_blocks.capacity()) m_blocks.reserve(std::max<size_t>(16, 2 * m_blocks.size()));
            m_blocks.emplace_back(static_cast<HostCall*>(::operator new(n * sizeof(HostCall))));
        }
        m_end = m_blocks[m_used++].get();
        m_blockEnd = m_end + n;
    }
    // A push that needs the next block: out of line, so that a push is a compare and a store.
    [[gnu::noinline]] void GrowWith(HostCall c) {
        Grow();
        *m_end++ = c;
    }
    // The place of a block's first call.
    static size_t Start(size_t block) {
        const size_t growing = kLastBits - kFirstBits + 1;
        return block < growing ? (size_t(1) << (kFirstBits + block)) - (size_t(1) << kFirstBits)
                               : kGrowing + ((block - growing) << kLastBits);
    }
    HostCall& At(size_t i) const {
        const size_t first = size_t(1) << kFirstBits;
        if (i < kGrowing) {
            const size_t block = size_t(std::bit_width((i + first) >> kFirstBits)) - 1;
            return m_blocks[block][i + first - (first << block)];
        }
        const size_t rest = i - kGrowing;
        return m_blocks[kLastBits - kFirstBits + 1 + (rest >> kLastBits)][rest & ((size_t(1) << kLastBits) - 1)];
    }
    std::vector<std::unique_ptr<HostCall[], Free>> m_blocks;
    size_t m_used = 0;                // the blocks holding calls, the first of m_blocks
    HostCall* m_end = nullptr;        // past the last call, in the last block
    HostCall* m_blockEnd = nullptr;   // the last block's end
};

// The host's record of one model's equations: registration calls of the last SetUpEquations and
// writing calls since the last ResetExpressions.
struct EquationRecord {
    CallLog registration;
    CallLog writing;
    int32_t lastReturned = 0;
    // Values read through the accessor the pass does not use, during the host's last run of each
    // pass (ztv::RunSetUpEquations, ztv::RunJacPattern): one line per value.
    std::vector<std::string> registrationMisreads, writingMisreads;
};

// The procedure equations and calls the host keeps for a model until its next JacPattern.
class ZTVEXP_API HostProcedures {
public:
    HostProcedures() = default;
    HostProcedures(const HostProcedures&) = delete;
    HostProcedures& operator=(const HostProcedures&) = delete;
    ~HostProcedures() { Clear(); }
    // Ownership of the equation has passed: one the record cannot hold is freed before the failure
    // goes on. The procedure is referenced once it is held.
    void Keep(QX_EquationType* equation);
    void Keep(QX_ProcedureType* procedure);
    void Clear();

private:
    std::vector<QX_EquationType*> m_equations;
    std::vector<QX_ProcedureType*> m_procedures;
};

}  // namespace ztv

class ZTVEXP_API QX_Container : public QX_Type {
public:
    // Fills an internal index set with the elements of the value (a set) in one pass of the assignments.
    void InitialiseInternalIndexSet(QX_Set& set, QX_Value* value, int pass);
};

class ZTVEXP_API QX_ModelType : public QX_Container {
public:
    // The last equation group handed out so far; SetGroupLimits raises it.
    static int m_stLastGroup;
    // The nonzeros that procedure calls announced in the last SetUpEquations.
    int32_t nonZeroCount = 0;

    void SetGroupLimits(int group);
    void AddNonZero(QX_VarParam& v);
    void AddNonZero(QX_SetIter& it);
    int SetLocalEqnCount(int total);
    void AddEquation(const char* name, int& count, int group);
    void AddEquation(QX_EquationType* equation, int& count, int group);
    void AddConditional();

    ~QX_ModelType() override;
    virtual int PortCount(bool) const { return 0; }
    virtual QX_Type* GetPort(int&, bool) { return nullptr; }
    virtual int JacPattern(int64_t*&, int64_t*&, QX_EquationType**) { return 0; }
    virtual int Jacobian(double*, int, int) { return 0; }
    virtual int Residuals(double*, int, int) { return 0; }
    virtual void Reset() {}
    virtual int32_t ExecuteAssignments(int, int) { return 0; }
    virtual int SetUpEquations() { return 0; }
    virtual QX_PortType* CreateConnectionPort(const char*, unsigned int) { return nullptr; }
    virtual QX_PortType* FindConnectionPort(const char*) { return nullptr; }
    virtual void* Script() { return nullptr; }
    // The script of the given name from the model's type (QX_Script); null when it has none.
    virtual const unsigned short* Script(const unsigned short*, int) { return nullptr; }
    virtual int32_t Precall() { return 0; }
    virtual int32_t Postcall() { return 0; }

    // Host record of this model's equations.
    ztv::EquationRecord& HostEquations() { return m_hostEquations; }
    const ztv::EquationRecord& HostEquations() const { return m_hostEquations; }
    // Called by the generic bases when a registration pass starts.
    void HostBeginRegistration() {
        m_hostEquations.registration.clear();
        nonZeroCount = 0;
        m_writing = false;
    }

protected:
    void HostWrite(ztv::HostCall&& call);
    // Records a procedure call of the writing pass; the host keeps the procedure.
    int HostAddProcCall(QX_ProcedureType* procedure, int group);
    ztv::EquationRecord m_hostEquations;
    ztv::HostProcedures m_hostProcedures;
    bool m_writing = false;   // AddConditional belongs to JacPattern after ResetExpressions
};

// Writing expression programs.
class ZTVEXP_API QX_ModelExtensions {
public:
    virtual ~QX_ModelExtensions();
    virtual int Compatibility() = 0;
    virtual void ResetExpressions() = 0;
    virtual void AddOp(EOp op, int index) = 0;
    virtual void AddTerm(QX_StrSetValue& value, int index) = 0;
    virtual void AddTerm(QX_IntSetValue& value, int index) = 0;
    virtual void AddTerm(QX_SetValue& value, int index) = 0;
    virtual void AddTerm(QX_SpecType spec, int index) = 0;
    virtual void AddTerm(const char* text, int index) = 0;
    virtual void AddTerm(double value, int index) = 0;
    virtual void AddTerm(int value, int index) = 0;
    virtual void AddTerm(QX_VarParam& v, int64_t*& pattern, int64_t*& pattern2, int index) = 0;
    virtual void AddTerm(QX_IntegerSetIter& it, int64_t*& pattern, int64_t*& pattern2, int index) = 0;
    virtual void AddTerm(QX_StringSetIter& it, int64_t*& pattern, int64_t*& pattern2, int index) = 0;
    virtual void AddCondExpress(int first, const char* name, int depth) = 0;
    virtual void EndCondExpress(int index) = 0;
    virtual bool Linearity(int*, int, int*, int) = 0;
    virtual bool Evaluate(double*, double*, int, int) = 0;
    virtual void AddProcExpression(QX_ProcedureType* procedure, int output, int index, const char* name) = 0;
    virtual int JacEx(double*, int, int, int) = 0;
};

class ZTVEXP_API QX_ModelDiscontinuity {
public:
    virtual ~QX_ModelDiscontinuity();
    virtual int Discontinuities() { return 0; }
};

class ZTVEXP_API QX_ModelExtensions2 {
public:
    virtual ~QX_ModelExtensions2();
    virtual bool Evaluate2(double*, double*, int, int) { return false; }
    virtual int JacEx2(double*, int, int, int) { return 0; }
};

// The host's implementation of QX_ModelExtensions, shared by the three extended kinds.
#define ZTV_MODEL_EXTENSIONS_OVERRIDES                                                           \
    int Compatibility() override;                                                                \
    void ResetExpressions() override;                                                            \
    void AddOp(EOp op, int index) override;                                                      \
    void AddTerm(QX_StrSetValue& value, int index) override;                                     \
    void AddTerm(QX_IntSetValue& value, int index) override;                                     \
    void AddTerm(QX_SetValue& value, int index) override;                                        \
    void AddTerm(QX_SpecType spec, int index) override;                                          \
    void AddTerm(const char* text, int index) override;                                          \
    void AddTerm(double value, int index) override;                                              \
    void AddTerm(int value, int index) override;                                                 \
    void AddTerm(QX_VarParam& v, int64_t*& pattern, int64_t*& pattern2, int index) override;     \
    void AddTerm(QX_IntegerSetIter& it, int64_t*& pattern, int64_t*& pattern2, int index) override; \
    void AddTerm(QX_StringSetIter& it, int64_t*& pattern, int64_t*& pattern2, int index) override; \
    void AddCondExpress(int first, const char* name, int depth) override;                        \
    void EndCondExpress(int index) override;                                                     \
    bool Linearity(int*, int, int*, int) override;                                               \
    bool Evaluate(double*, double*, int, int) override;                                          \
    void AddProcExpression(QX_ProcedureType* procedure, int output, int index, const char* name) override; \
    int JacEx(double*, int, int, int) override;

class ZTVEXP_API QX_ModelTypeEx : public QX_ModelType, public QX_ModelExtensions, public QX_ModelDiscontinuity {
public:
    ZTV_MODEL_EXTENSIONS_OVERRIDES
    void Destroy() override { delete this; }
    // Where procedure calls register their groups and nonzeros.
    virtual int AddProcCall(QX_ProcedureType* procedure, int group);
};

class ZTVEXP_API QX_ModelTypeEx2 : public QX_ModelTypeEx, public QX_ModelExtensions2 {};

class ZTVEXP_API QX_PortType : public QX_ModelType {
public:
    ~QX_PortType() override;
    bool IsAPort() const override { return true; }
    virtual void RegisterNotifier(void*) {}
    virtual bool Connect(const char*, bool) { return true; }
    virtual bool Disconnect(const char*, bool) { return true; }
};

class ZTVEXP_API QX_PortTypeEx : public QX_PortType, public QX_ModelExtensions {
public:
    ZTV_MODEL_EXTENSIONS_OVERRIDES
};

namespace ztv {
// The host's runs of a model's equation passes. While one runs on the thread, a value read through
// the accessor the pass does not use (fv() in SetUpEquations, v() in JacPattern) is recorded on the
// model's EquationRecord and in the thread's log; CheckModel reports it.
ZTVEXP_API int RunSetUpEquations(QX_ModelType& model);
ZTVEXP_API int RunJacPattern(QX_ModelType& model, int64_t*& pattern, int64_t*& pattern2, QX_EquationType** equations);
}  // namespace ztv

class ZTVEXP_API QX_StructureType : public QX_ModelType {
public:
    bool IsStructureType() const override { return true; }
    // A text names the global structure this one stands for from then on (a reference naming this
    // one dereferences to that one); a name no global structure of this type, or of a type derived
    // from it, has is refused (-1) and changes nothing.
    QX_AssignStatus Assign(QX_Value* value) override;
    // The instance's name: the first it was registered under, or the one assigned last.
    const char* v() const { return m_structureName.c_str(); }

    // What the registry gives a structure it names first (ztv::NameGlobalStructure).
    void HostInstanceName(const char* name) { m_structureName = name ? name : ""; }

protected:
    std::string m_structureName;
};

class ZTVEXP_API QX_StructureTypeEx : public QX_StructureType, public QX_ModelExtensions, public QX_ModelDiscontinuity {
public:
    ZTV_MODEL_EXTENSIONS_OVERRIDES
    virtual int AddProcCall(QX_ProcedureType* procedure, int group);
};
