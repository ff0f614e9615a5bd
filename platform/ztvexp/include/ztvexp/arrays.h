// Keyed-array bases of the host: one element per member of the index set.
#pragma once
#include <cstdint>
#include <vector>
#include "ztvexp/export.h"
#include "ztvexp/objects.h"

class ZTVEXP_API QX_Matrix : public QX_Type {
public:
    static const char* QX_ContainerId();
    const char* QX_DefaultDESCRIPTION() const override;
    bool ContainerDerivesFrom(const char* id) override;
    bool IsAnArray() const override;
    virtual int PortCount(bool all) const;
    virtual QX_Type* GetPort(int& i, bool all);
};

// Elements keyed by the members of one set; made through NewElement, dropped when their member goes.
class ZTVEXP_API QX_KeyedBase : public QX_Matrix {
public:
    QX_KeyedBase() = default;
    QX_KeyedBase(const QX_KeyedBase&) = delete;
    QX_KeyedBase& operator=(const QX_KeyedBase&) = delete;
    ~QX_KeyedBase() override;
    virtual QX_Type* NewElement() = 0;
    virtual int NewElements();
    int Count() const { return int(m_elements.size()); }
    QX_Type* ElementAt(int i) const { return m_elements[size_t(i)].element; }

protected:
    struct Slot {
        KWValue::Member key;
        QX_Type* element;
    };
    void Resize(const KWValue& keys);
    QX_Type* FindMember(const KWValue::Member& key) const;
    void Clear();
    std::vector<Slot> m_elements;
};

class ZTVEXP_API QX_BASE_S : public QX_KeyedBase {
public:
    void SetDim(QX_Set& set) { Resize(set.v()); }
    QX_Type* Find(const char* key) const;
    virtual QX_Type* CreateMissingArrayElement(const char* key);
};

class ZTVEXP_API QX_BASE_I : public QX_KeyedBase {
public:
    void SetDim(QX_Set& set) { Resize(set.v()); }
    QX_Type* Find(int key) const;
};
