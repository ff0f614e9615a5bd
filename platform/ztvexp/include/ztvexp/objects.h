// The host class chain: objects, registration, assignments, variables, parameters and sets.
//
// The host's trivial defaults are defined in its headers: a library's virtual tables then hold its
// own copies of them, bound when it is linked, where a slot naming the framework's function costs
// a symbol lookup at every load (tens of thousands of slots in a library of thousands of classes).
// What the framework records stays in it, behind a non-virtual call (HostRecord...). Every class
// keeps one virtual out of line, its destructor where nothing else is, so that its virtual table and
// type information stay the framework's and no library exports a copy.
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include "ztvexp/export.h"
#include "ztvexp/values.h"

class QX_Containable;
class QX_Container;
class QX_Set;
class QX_STRINGSET;

namespace ztv {
// A host object's reference given back: the object destroys itself with the last.
template <class T>
uint32_t DropReference(T& object, uint32_t& refs) {
    if (refs == 0) return 0;
    const uint32_t left = --refs;
    if (left == 0) object.Destroy();
    return left;
}
}  // namespace ztv

class ZTVEXP_API IUnknown {
public:
    virtual int32_t QueryInterface(const void*, void** object) {
        if (object) *object = nullptr;
        return -1;
    }
    virtual uint32_t AddRef() = 0;
    virtual uint32_t Release() = 0;
    virtual ~IUnknown();
};

class ZTVEXP_API IDispatch : public IUnknown {
public:
    ~IDispatch() override;
    virtual int32_t GetTypeInfoCount(unsigned* count) {
        if (count) *count = 0;
        return 0;
    }
    virtual int32_t GetTypeInfo(unsigned, unsigned, void**) { return -1; }
    virtual int32_t GetIDsOfNames(const void*, const char**, unsigned, unsigned, int32_t*) { return -1; }
    virtual int32_t Invoke(int32_t, const void*, unsigned, unsigned short, void*, void*, void*, unsigned*) { return -1; }
};

class ZTVEXP_API QX_PtrVectorObject : public IDispatch {};
class ZTVEXP_API QX_Update : public QX_PtrVectorObject {};

// Every host object: reference count and the host's record of where the object is registered.
class ZTVEXP_API QX_Containable : public QX_Update {
public:
    QX_Containable();
    QX_Containable(const QX_Containable&);
    QX_Containable& operator=(const QX_Containable&);
    ~QX_Containable() override;

    uint32_t AddRef() override { return ++m_refs; }
    uint32_t Release() override { return ztv::DropReference(*this, m_refs); }
    virtual void Destroy() { delete this; }
    virtual const char* Name() const { return m_hostName.c_str(); }
    virtual void UpdateInitialise() {}
    virtual void SetDescription(const char* description) {
        m_hasDescription = description != nullptr;
        m_hostDescription = description ? description : "";
    }
    virtual void ExternalsMap(const char* map) { HostRecordExternalsMap(map); }
    virtual QX_Containable* FindProperty(const char* name) {
        // Most names differ in their first letter: only those that share it are compared whole (a
        // model holds hundreds of members, and a path is looked up member by member).
        const auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        const char first = name ? fold(name[0]) : '\0';
        for (QX_Containable* child : m_hostChildren)
            if ((!name || fold(child->m_hostName[0]) == first) && KWValue::CompareCI(child->m_hostName.c_str(), name) == 0)
                return child;
        return nullptr;
    }
    virtual QX_Containable* ComponentList() { return nullptr; }
    virtual bool IsConnected() { return false; }
    virtual bool IsAnArray() const { return false; }
    virtual bool IsAMultiport() const { return false; }
    virtual bool IsAPort() const { return false; }
    virtual bool IsStructureType() const { return false; }
    virtual void DumpStructure() {}
    // Whether the solver determines the object's value; only variables can be solver variables.
    virtual bool IsSolverVariable() const { return false; }

    // Host record, read by tests and the driver.
    uint32_t RefCount() const { return m_refs; }
    QX_Containable* HostParent() const { return m_hostParent; }
    const std::string& HostName() const { return m_hostName; }
    const std::vector<QX_Containable*>& HostChildren() const { return m_hostChildren; }
    const char* HostDescription() const { return m_hasDescription ? m_hostDescription.c_str() : nullptr; }
    const std::string& HostExternalsMap() const { return m_externalsMap; }
    // Keys of an array element, in key order: the host shows them as NAME("key",3).
    void SetHostKeys(std::vector<KWValue::Member> keys);
    const std::vector<KWValue::Member>& HostKeys() const { return m_hostKeys; }
    // Links the object into a parent as the host does when it registers it.
    void HostAttach(QX_Containable* parent, const char* name);
    void HostDetach();
    // Detaches every child at once: an array's thousands of elements detached one by one would each
    // move the rest.
    void HostDetachChildren();

protected:
    // What ExternalsMap and HostPortType keep and record: the host's own, whatever class asks.
    void HostRecordExternalsMap(const char* map);
    void RecordRegistration(const char* registrar, QX_Containable* owner, const char* name,
                            const char* description, const char* followed, QX_Direction direction, bool flag);

    uint32_t m_refs = 0;
    QX_Containable* m_hostParent = nullptr;
    std::string m_hostName;
    std::string m_hostDescription;
    bool m_hasDescription = false;
    std::string m_externalsMap;
    std::vector<KWValue::Member> m_hostKeys;
    std::vector<QX_Containable*> m_hostChildren;

public:
    // The path text ztv::PathOf made, kept until any object is attached, detached or given keys.
    struct HostPath {
        std::string text;
        uint64_t generation = 0;   // 0: none made
    };
    HostPath& HostPathCache() const { return m_hostPath; }

private:
    mutable HostPath m_hostPath;
};

class ZTVEXP_API QX_VarParamProp : public QX_Containable {
public:
    // Gives the object a value; returns the host's status (0 accepted, negative refused).
    virtual QX_AssignStatus Assign(QX_Value* value);
    virtual void SetDims() {}
    virtual void SetDirection(QX_Direction direction) { m_direction = direction; }
    virtual QX_Direction Direction() const { return m_direction; }
    virtual bool IsToBeExported() const { return m_exported; }
    virtual void UnsetIsToBeExported() { m_exported = false; }
    virtual void HostPortType(QX_HostPortType type) { HostRecordPortType(type); }
    QX_HostPortType HostPortType() const { return m_hostPortType; }
    bool HasHostPortType() const { return m_hasHostPortType; }
    virtual void PropertyChanged() {}

protected:
    void HostRecordPortType(QX_HostPortType type);
    QX_Direction m_direction = QX_DIRECTION_NONE;
    QX_HostPortType m_hostPortType = QX_HostPortType(0);
    bool m_hasHostPortType = false;
    bool m_exported = true;
};

class ZTVEXP_API QX_Type : public QX_VarParamProp {
public:
    ~QX_Type() override;
    QX_Type* AddProperty(QX_Containable* owner, const char* name, const char* description,
                         QX_Direction direction, bool flag);
    QX_Type* AddProperty(QX_Containable* owner, const char* name, const char* description,
                         const char* followed, QX_Direction direction, bool flag);
    virtual const char* QX_DefaultDESCRIPTION() const { return nullptr; }
    virtual bool ContainerDerivesFrom(const char*) { return false; }
};

// Attributes of a variable or parameter that take values through Assign.
enum class QX_AttributeKind : uint8_t { Value, Spec, Lower, Upper, Record, Valid };
ZTVEXP_API const char* AttributeName(QX_AttributeKind kind);

class QX_VarParam;
class ZTVEXP_API QX_Attribute : public QX_VarParamProp {
public:
    QX_Attribute(QX_VarParam* owner, QX_AttributeKind kind) : m_owner(owner), m_kind(kind) {}
    QX_Attribute(const QX_Attribute&) = delete;
    QX_Attribute& operator=(const QX_Attribute&) = delete;
    QX_AssignStatus Assign(QX_Value* value) override;
    QX_VarParam* Owner() const { return m_owner; }
    QX_AttributeKind Kind() const { return m_kind; }

private:
    QX_VarParam* m_owner;
    QX_AttributeKind m_kind;
};

class ZTVEXP_API QX_VarParam : public QX_Type {
public:
    virtual int QX_PQRow() const { return 0; }
    virtual int QX_PQCol() const { return 0; }
    QX_AssignStatus Assign(QX_Value* value) override;

    // Applies a value to one attribute; false when the value's kind does not fit.
    virtual bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value);
    // The user fixes an attribute: the library's later assignments to it are recorded, not applied.
    // A value the user gave is no default assignment.
    void FixAttribute(QX_AttributeKind kind) {
        m_fixed |= 1u << unsigned(kind);
        if (kind == QX_AttributeKind::Value) m_defaultAssignment = false;
    }
    bool IsFixed(QX_AttributeKind kind) const { return (m_fixed >> unsigned(kind)) & 1u; }
    // Within one assignment round a value from an enclosing model prevails over one from a model it
    // holds, as a host decides by the level each value carries: the driver gives a model held inside
    // another a deeper (larger) level. Outranked tells whether the attribute already took a value of a
    // shallower level this round; NoteLevel records the level of the value it took.
    bool Outranked(QX_AttributeKind kind, unsigned level) const;
    void NoteLevel(QX_AttributeKind kind, unsigned level);
    // Sets an attribute from a text (the driver's --set); false when the text does not fit.
    virtual bool SetFromText(QX_AttributeKind, const char*) { return false; }
    // The current value as a number for the program evaluator (NaN when not numeric).
    virtual double NumericValue() const;
    virtual const char* TextValue() const { return nullptr; }

    // The value as procedures read and write it. Integer() of a real truncates (0 for NaN).
    int Integer() const;
    double Real() const { return NumericValue(); }
    const char* String() const { return TextValue(); }
    void SetCurrentValue(double value);
    void SetCurrentValue(const char* value);
    // True while the value is the one a default assignment gave it.
    bool IsDefaultAssignment() const { return m_defaultAssignment; }
    virtual double QX_LOWERValue() const { return -HUGE_VAL; }
    virtual double QX_UPPERValue() const { return HUGE_VAL; }

private:
    static constexpr int kAttributeKinds = 6;
    unsigned m_fixed = 0;
    bool m_defaultAssignment = true;
    uint64_t m_levelRound[kAttributeKinds] = {};
    unsigned m_level[kAttributeKinds] = {};
};

class ZTVEXP_API QX_Derivative : public QX_VarParam {
public:
    explicit QX_Derivative(QX_VarParam* of) : m_of(of) {}
    QX_VarParam* Of() const { return m_of; }
    double NumericValue() const override { return m_value; }
    void SetValue(double v) { m_value = v; }

private:
    QX_VarParam* m_of;
    double m_value = 0.0;
};

class ZTVEXP_API QX_Variable : public QX_VarParam {
public:
    QX_Variable();
    QX_Attribute& SPEC() { return m_specAttr; }
    QX_Derivative& DERIVATIVE() { return m_derivative; }
    // The current simulation time (ztv::SetSimulationTime).
    static double Time();
    void InitializeSystemAttributes();
    QX_SpecType Spec() const { return m_spec; }
    bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override;
    // A variable is a solver variable unless its specification (4) fixes it or the host says otherwise.
    bool IsSolverVariable() const override { return m_solver && m_spec != 4; }
    void HostSetSolverVariable(bool solver) { m_solver = solver; }

protected:
    virtual void AdoptDefaults() {}
    bool m_solver = true;
    QX_SpecType m_spec = QX_SpecType(0);
    QX_Attribute m_specAttr{this, QX_AttributeKind::Spec};
    QX_Derivative m_derivative{this};
};

class ZTVEXP_API QX_LOGICALPARAMETER : public QX_VarParam {
public:
    explicit QX_LOGICALPARAMETER(bool initialise = true);
    ~QX_LOGICALPARAMETER() override;
    QX_LOGICALPARAMETER& operator*() { return *this; }
    bool v() const {
        ztv::NoteRead(this, ztv::Accessor::Value); return m_value;
    }
    bool fv() const {
        ztv::NoteRead(this, ztv::Accessor::FixedValue); return m_value;
    }
    bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override;
    bool SetFromText(QX_AttributeKind kind, const char* text) override;
    double NumericValue() const override { return m_value ? 1.0 : 0.0; }

protected:
    bool m_value = false;
};

// A logical parameter that starts false.
class ZTVEXP_API QX_FalseLOGICALPARAMETER : public QX_LOGICALPARAMETER {
public:
    explicit QX_FalseLOGICALPARAMETER(bool initialise = true) : QX_LOGICALPARAMETER(initialise) {}
    QX_LOGICALPARAMETER& operator*() { return *this; }
};

class ZTVEXP_API QX_REALVARIABLE : public QX_Variable {
public:
    explicit QX_REALVARIABLE(bool initialise = true);
    ~QX_REALVARIABLE() override;
    QX_REALVARIABLE& operator*() { return *this; }
    static const char* QX_ContainerId();

    virtual QX_Value* QX_DefaultVALUE() const { return nullptr; }
    virtual QX_Value* QX_DefaultLOWER() const { return nullptr; }
    virtual QX_Value* QX_DefaultPHYSICALQUANTITY() const { return nullptr; }
    virtual QX_Value* QX_DefaultBASEUOMNAME() const { return nullptr; }
    virtual QX_Value* QX_DefaultSCALE() const { return nullptr; }
    virtual QX_Value* QX_DefaultUPPER() const { return nullptr; }
    virtual QX_Value* QX_DefaultDERIVATIVE() const { return nullptr; }
    virtual QX_Value* QX_DefaultSPEC() const { return nullptr; }
    virtual QX_Value* QX_DefaultRECORD() const { return nullptr; }
    virtual QX_Value* QX_DefaultTAG() const { return nullptr; }
    virtual QX_Value* QX_DefaultUNITS() const { return nullptr; }

    QX_Attribute& LOWER() { return m_lowerAttr; }
    QX_Attribute& UPPER() { return m_upperAttr; }
    QX_Attribute& RECORD() { return m_recordAttr; }
    QX_REALVARIABLE& VALUE() { return *this; }
    double v() const {
        ztv::NoteRead(this, ztv::Accessor::Value); return m_value;
    }
    double fv() const {
        ztv::NoteRead(this, ztv::Accessor::FixedValue); return m_value;
    }

    // What the host adopted from the defaults.
    double Lower() const { return m_lower; }
    double Upper() const { return m_upper; }
    double Scale() const { return m_scale; }
    bool Record() const { return m_record; }
    const std::string& PhysicalQuantity() const { return m_quantity; }
    const std::string& BaseUnit() const { return m_unit; }

    bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override;
    bool SetFromText(QX_AttributeKind kind, const char* text) override;
    double NumericValue() const final { return m_value; }
    // Where NumericValue reads: the host's evaluator reads millions of values through it.
    const double* HostValue() const { return &m_value; }
    double QX_LOWERValue() const override { return m_lower; }
    double QX_UPPERValue() const override { return m_upper; }

    // Whether a control connection feeds the variable, and whether it is the source of one. The host
    // sets them; users reach them by path as ISCONNECTED and ISCONNECTEDASOUTPUT.
    QX_LOGICALPARAMETER& ISCONNECTED() { return m_isConnected; }
    QX_LOGICALPARAMETER& ISCONNECTEDASOUTPUT() { return m_isConnectedAsOutput; }
    // Whether the host matched the variable with the one connected to it; users reach it as ISMATCHED.
    QX_LOGICALPARAMETER& ISMATCHED() { return m_isMatched; }
    QX_Containable* FindProperty(const char* name) override;

protected:
    void AdoptDefaults() override;
    double m_value = 0.0, m_lower = -1e20, m_upper = 1e20, m_scale = 1.0;
    bool m_record = false;
    std::string m_quantity, m_unit;
    QX_Attribute m_lowerAttr{this, QX_AttributeKind::Lower};
    QX_Attribute m_upperAttr{this, QX_AttributeKind::Upper};
    QX_Attribute m_recordAttr{this, QX_AttributeKind::Record};
    QX_LOGICALPARAMETER m_isConnected{false};
    QX_LOGICALPARAMETER m_isConnectedAsOutput{false};
    QX_LOGICALPARAMETER m_isMatched{false};
};

class ZTVEXP_API QX_REALPARAMETER : public QX_VarParam {
public:
    explicit QX_REALPARAMETER(bool initialise = true);
    ~QX_REALPARAMETER() override;
    QX_REALPARAMETER& operator*() { return *this; }
    static const char* QX_ContainerId();
    void InitializeSystemAttributes();

    virtual QX_Value* QX_DefaultVALUE() const { return nullptr; }
    virtual QX_Value* QX_DefaultLOWER() const { return nullptr; }
    virtual QX_Value* QX_DefaultPHYSICALQUANTITY() const { return nullptr; }
    virtual QX_Value* QX_DefaultBASEUOMNAME() const { return nullptr; }
    virtual QX_Value* QX_DefaultTAG() const { return nullptr; }
    virtual QX_Value* QX_DefaultUNITS() const { return nullptr; }
    virtual QX_Value* QX_DefaultUPPER() const { return nullptr; }
    virtual QX_Value* QX_DefaultINTEGERPHYSICALQUANTITY() const { return nullptr; }

    QX_Attribute& LOWER() { return m_lowerAttr; }
    QX_Attribute& UPPER() { return m_upperAttr; }
    double v() const {
        ztv::NoteRead(this, ztv::Accessor::Value); return m_value;
    }
    double fv() const {
        ztv::NoteRead(this, ztv::Accessor::FixedValue); return m_value;
    }
    double Lower() const { return m_lower; }
    double Upper() const { return m_upper; }
    const std::string& PhysicalQuantity() const { return m_quantity; }
    const std::string& BaseUnit() const { return m_unit; }

    bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override;
    bool SetFromText(QX_AttributeKind kind, const char* text) override;
    double NumericValue() const final { return m_value; }
    // Where NumericValue reads (QX_REALVARIABLE::HostValue).
    const double* HostValue() const { return &m_value; }

protected:
    double m_value = 0.0, m_lower = -1e20, m_upper = 1e20;
    std::string m_quantity, m_unit;
    QX_Attribute m_lowerAttr{this, QX_AttributeKind::Lower};
    QX_Attribute m_upperAttr{this, QX_AttributeKind::Upper};
};

class ZTVEXP_API QX_INTEGERPARAMETER : public QX_VarParam {
public:
    explicit QX_INTEGERPARAMETER(bool initialise = true);
    ~QX_INTEGERPARAMETER() override;
    QX_INTEGERPARAMETER& operator*() { return *this; }
    static const char* QX_ContainerId();
    void InitializeSystemAttributes();

    virtual QX_Value* QX_DefaultVALUE() const { return nullptr; }
    virtual QX_Value* QX_DefaultLOWER() const { return nullptr; }
    virtual QX_Value* QX_DefaultTAG() const { return nullptr; }
    virtual QX_Value* QX_DefaultUPPER() const { return nullptr; }

    QX_Attribute& LOWER() { return m_lowerAttr; }
    QX_Attribute& UPPER() { return m_upperAttr; }
    int v() const {
        ztv::NoteRead(this, ztv::Accessor::Value); return m_value;
    }
    int fv() const {
        ztv::NoteRead(this, ztv::Accessor::FixedValue); return m_value;
    }
    int32_t Lower() const { return m_lower; }
    int32_t Upper() const { return m_upper; }

    bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override;
    bool SetFromText(QX_AttributeKind kind, const char* text) override;
    double NumericValue() const override { return m_value; }

protected:
    int32_t m_value = 0, m_lower = INT32_MIN, m_upper = INT32_MAX;
    QX_Attribute m_lowerAttr{this, QX_AttributeKind::Lower};
    QX_Attribute m_upperAttr{this, QX_AttributeKind::Upper};
};

class ZTVEXP_API QX_STRINGPARAMETER : public QX_VarParam {
public:
    explicit QX_STRINGPARAMETER(bool initialise = true);
    ~QX_STRINGPARAMETER() override;
    QX_STRINGPARAMETER& operator*() { return *this; }
    static const char* QX_ContainerId();
    void InitializeSystemAttributes();

    virtual QX_Value* QX_DefaultVALUE() const { return nullptr; }
    virtual QX_Value* QX_DefaultTAG() const { return nullptr; }
    virtual QX_Value* QX_DefaultVALID() const { return nullptr; }
    virtual QX_Value* QX_VALIDValue() const { return QX_DefaultVALID(); }

    QX_Attribute& VALID() { return m_validAttr; }
    QX_STRINGPARAMETER& VALUE() { return *this; }
    const char* v() const {
        ztv::NoteRead(this, ztv::Accessor::Value);
        return HostText();
    }
    const char* fv() const {
        ztv::NoteRead(this, ztv::Accessor::FixedValue);
        return HostText();
    }
    operator const char*() const { return HostText(); }
    // The text, unchecked: the host's own read.
    const char* HostText() const { return m_null ? nullptr : m_value.c_str(); }
    const QX_SetValue& Valid() const { return m_valid; }

    bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override;
    bool SetFromText(QX_AttributeKind kind, const char* text) override;
    double NumericValue() const override { return std::nan(""); }
    const char* TextValue() const override { return HostText(); }

protected:
    std::string m_value;
    bool m_null = true;
    QX_SetValue m_valid;
    QX_Attribute m_validAttr{this, QX_AttributeKind::Valid};
};

class ZTVEXP_API QX_Set : public QX_VarParam {
public:
    ~QX_Set() override;
    const QX_SetValue& v() const {
        ztv::NoteRead(this, ztv::Accessor::Value);
        return m_set;
    }
    const QX_SetValue& fv() const {
        ztv::NoteRead(this, ztv::Accessor::FixedValue);
        return m_set;
    }
    operator const QX_SetValue&() const { return m_set; }
    // The set, unchecked: the host's own read.
    const QX_SetValue& HostValue() const { return m_set; }
    bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override;
    bool SetFromText(QX_AttributeKind kind, const char* text) override;
    // Replaces the contents (the host's index-set initialisation and the driver's component lists).
    void HostSetContents(const KWValue& value);

protected:
    QX_SetValue m_set;
};

class ZTVEXP_API QX_STRINGSET : public QX_Set {
public:
    explicit QX_STRINGSET(bool initialise = true);
    QX_STRINGSET& operator*() { return *this; }
    static const char* QX_ContainerId();
};

class ZTVEXP_API QX_INTEGERSET : public QX_Set {
public:
    QX_INTEGERSET();
    QX_INTEGERSET& operator*() { return *this; }
};

// One option of a component list: a set value the user gave the list under a name.
class ZTVEXP_API QX_ComponentListOption {
public:
    const QX_SetValue& v() const {
        ztv::NoteRead("a component list's option", ztv::Accessor::Value);
        return m_value;
    }
    const QX_SetValue& fv() const {
        ztv::NoteRead("a component list's option", ztv::Accessor::FixedValue);
        return m_value;
    }
    // The option's set, unchecked: the host's own read.
    const QX_SetValue& HostValue() const { return m_value; }

private:
    friend class QX_ComponentListOptionArray;
    QX_SetValue m_value;
};

// The options of a component list, found by name without regard to case. An option the list does
// not hold reads as one without members.
class ZTVEXP_API QX_ComponentListOptionArray {
public:
    const QX_ComponentListOption& operator()(const char* name) const;
    // The host (tests, the driver) gives an option its value; a value that is not a set becomes a
    // one-member set.
    void HostSetOption(const char* name, const KWValue& value);
    void HostClearOptions() { m_options.clear(); }

private:
    const QX_ComponentListOption* Find(const char* name) const;
    std::vector<std::pair<std::string, QX_ComponentListOption>> m_options;
    QX_ComponentListOption m_absent;
};

// The name of a component list; converts to the set of its components. A name (a text that is not
// empty) makes the components those of the host's list of that name, none when the host holds no
// such list; without a name the list keeps the components the host gave it.
class ZTVEXP_API QX_COMPONENTLISTNAME : public QX_STRINGPARAMETER {
public:
    explicit QX_COMPONENTLISTNAME(bool initialise = true);
    QX_COMPONENTLISTNAME& operator*() { return *this; }
    operator QX_STRINGSET&() { return Components(); }
    QX_STRINGSET& Components();
    QX_ComponentListOptionArray& Options() { return m_options; }
    bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override;
    bool SetFromText(QX_AttributeKind kind, const char* text) override;
    // Whether the value names one of the host's lists.
    bool HostNamed() const { return m_named; }
    // The brackets around a property routine's call; the host counts them. Inside them this list is
    // the one the property routines work on (ztv::PropertiesComponent).
    void BeginPropertiesCall();
    void EndPropertiesCall();
    struct PropertiesCalls {
        uint32_t begun = 0, ended = 0;
    };
    const PropertiesCalls& HostPropertiesCalls() const { return m_propertiesCalls; }

private:
    // Follows the value: takes the named list's components, or gives back the unnamed ones.
    void NameChanged();

    QX_STRINGSET m_components{false};
    QX_ComponentListOptionArray m_options;
    PropertiesCalls m_propertiesCalls;
    QX_COMPONENTLISTNAME* m_outerPropertiesList = nullptr;
    bool m_named = false;
    uint64_t m_namedGeneration = 0;   // of the host's lists when the named components were taken
    QX_SetValue m_unnamed;            // the components held before the list was named
};

namespace ztv {
// The components of the list whose properties call is in progress on this thread (the innermost
// bracket), in the list's order: what a property routine works on, since its arguments carry only
// values. No bracket open: a count of -1, and null for every k.
ZTVEXP_API int32_t PropertiesComponentCount();
ZTVEXP_API const char* PropertiesComponent(int32_t k);
// All of them at once (null when no bracket is open), valid until the list changes.
ZTVEXP_API const std::vector<KWValue::Member>* PropertiesComponents();
// A count that moves whenever any set's contents change or a set goes: while it stands, the members
// at an address PropertiesComponents() gave are the ones they were (a routine need not compare them).
ZTVEXP_API uint64_t SetsGeneration();
// An option of that list (its own, else the run's; one without members when neither has it), or null
// when no bracket is open.
ZTVEXP_API const QX_SetValue* PropertiesOption(const char* name);

// The host's lists of components by name (names found without regard to case) and the options every
// component list of the run has unless it has its own; ClearLog forgets both. Each thread drives a
// run of its own: these are the calling thread's.
ZTVEXP_API void SetComponentList(const char* name, const KWValue& components);
// The run's components: what a name the host holds no list of its own for stands for. Not given, such
// a name stands for no list.
ZTVEXP_API void SetRunComponents(const KWValue& components);
// The named list, else the run's components; null when the host holds neither.
ZTVEXP_API const QX_SetValue* FindComponentList(const char* name);
ZTVEXP_API void SetComponentListOption(const char* name, const KWValue& value);
}  // namespace ztv
