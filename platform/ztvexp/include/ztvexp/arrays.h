// Keyed-array bases of the host: one element per member, or per combination of members, of the
// index sets, made through the array's NewElement.
#pragma once
#include <atomic>
#include <cstdint>
#include <unordered_map>
#include <string_view>
#include <utility>
#include <vector>
#include "ztvexp/export.h"
#include "ztvexp/model.h"
#include "ztvexp/objects.h"

class ZTVEXP_API QX_Matrix : public QX_Type {
public:
    ~QX_Matrix() override;
    static const char* QX_ContainerId();
    const char* QX_DefaultDESCRIPTION() const override { return QX_ContainerId(); }
    bool ContainerDerivesFrom(const char* id) override { return id && KWValue::CompareCI(id, QX_ContainerId()) == 0; }
    bool IsAnArray() const override { return true; }
    // Ports among the elements: how many, and the one at position index (counted down to 0).
    virtual int PortCount(bool) const { return 0; }
    virtual QX_Type* GetPort(int&, bool) { return nullptr; }
    virtual int JacPattern(int64_t*&, int64_t*&, QX_EquationType**) { return 0; }
    virtual int Jacobian(double*, int, int) { return 0; }
    virtual int Residuals(double*, int, int) { return 0; }
};

// The element store shared by the one-, two- and three-key bases. Copies start empty (their
// elements are made again when they are sized); moves take the elements along.
// A key as a lookup takes it: a view, so that finding an element copies nothing.
struct QX_Key {
    bool isInteger = false;
    int32_t number = 0;
    std::string_view text;
};

class ZTVEXP_API QX_KeyedBase : public QX_Matrix {
public:
    QX_KeyedBase() = default;
    QX_KeyedBase(const QX_KeyedBase& other);
    QX_KeyedBase(QX_KeyedBase&& other) noexcept;
    QX_KeyedBase& operator=(const QX_KeyedBase& other);
    QX_KeyedBase& operator=(QX_KeyedBase&& other) noexcept;
    ~QX_KeyedBase() override;

    virtual QX_Type* NewElement() = 0;
    virtual int NewElements() { return Count(); }
    int PortCount(bool all) const override;
    QX_Type* GetPort(int& index, bool all) override;

    int Count() const { return int(m_elements.size()); }
    QX_Type* ElementAt(int i) const { return m_elements[size_t(i)].element; }
    const std::vector<KWValue::Member>& KeysAt(int i) const { return m_elements[size_t(i)].keys; }
    // The element of the keys (n of them), null when there is none; in constant time.
    QX_Type* FindKeys(const QX_Key* keys, size_t n) const;

protected:
    struct Slot {
        std::vector<KWValue::Member> keys;
        QX_Type* element;
    };
    // One element per combination of the sets' members, in key order; kept ones stay.
    void Resize(std::initializer_list<const KWValue*> sets);
    QX_Type* FindKeys(std::initializer_list<QX_Key> keys) const;
    void Clear();
    void Adopt(std::vector<Slot>&& slots);
    std::vector<Slot> m_elements;

private:
    // (hash of its keys, slot) for every slot, in order: a lookup on arrays of thousands of elements
    // is a binary search, and the index one allocation, not one per element.
    std::vector<std::pair<size_t, size_t>> m_index;
    mutable std::atomic<size_t> m_hint{0};   // the slot last found
    void Reindex();
    // Whether the elements are already one per combination of the sets' members, in key order.
    bool Holds(std::initializer_list<const KWValue*> sets) const;
};

inline QX_Key TextKey(const char* key) { return {false, 0, key ? std::string_view(key) : std::string_view()}; }
inline QX_Key IntegerKey(int key) { return {true, key, {}}; }

class ZTVEXP_API QX_BASE_S : public QX_KeyedBase {
public:
    void SetDim(QX_Set& set) { Resize({&set.HostValue()}); }
    QX_Type* Find(const char* key) const { return key ? FindKeys({TextKey(key)}) : nullptr; }
    virtual QX_Type* CreateMissingArrayElement(const char* key);
};

class ZTVEXP_API QX_BASE_I : public QX_KeyedBase {
public:
    void SetDim(QX_Set& set) { Resize({&set.HostValue()}); }
    QX_Type* Find(int key) const { return FindKeys({IntegerKey(key)}); }
};

// A port that stands for any number of connections of one port type.
class ZTVEXP_API QX_MULTIPORT_BaseType : public QX_PortType {
public:
    QX_MULTIPORT_BaseType();
    ~QX_MULTIPORT_BaseType() override;
    static const char* QX_ContainerId();
    const char* QX_DefaultDESCRIPTION() const override;
    bool ContainerDerivesFrom(const char* id) override;
    bool IsAMultiport() const override;
    bool Connect(const char* name, bool) override;
    bool Disconnect(const char* name, bool) override;
    // The names of the active connections. Assigning it re-sizes the CONNECTION array at once.
    QX_Set& ConnectionSet() { return m_connections; }

private:
    class Connections : public QX_STRINGSET {
    public:
        explicit Connections(QX_MULTIPORT_BaseType* owner) : QX_STRINGSET(false), m_owner(owner) {}
        bool ApplyAttribute(QX_AttributeKind kind, const QX_Value& value) override;

    private:
        QX_MULTIPORT_BaseType* m_owner;
    };
    void ResizeConnections();
    Connections m_connections{this};
};
