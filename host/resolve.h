// Linking what a host links, in a simple way, so that types can be described without one:
// - a simulation global: one object per name for the run, made by the first member of that name
//   (CreateDefaultInstance) and set to the name's default (global_defaults.def); every member of
//   that name is linked to it;
// - a reference: one object per name, of the referenced class, in a stand-in enclosing model (a
//   plain generic model with the run's components): a variable or parameter type built by its
//   exported constructor, a host class directly, a keyed array by its exported constructor, a port
//   through its array, a model by its factory. An array with one text key over a variable or
//   parameter class is sized over the enclosing model's components; other arrays stay empty;
// - a structure reference whose value names no structure: a new structure of its type
//   (CreateDummyInstance) named by the value; an empty value is first set to the member's path, and
//   a structure already so named is linked again;
// - a replaceable member: a default object of its type (NewDefaultVirtual), held beside the member
//   under its name, with the run's components, so that the instance is driven as a submodel.
// Referenced objects print as their names in the enclosing model; globals and structures as their
// names, a replaceable member's object as the member's path. What is built here stays out of the
// recorder's log, which belongs to the object the driver drives.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "exports.h"
#include "loader.h"
#include "protocol.h"
#include "stratum.h"

namespace host {

class Resolver final : public Linker {
public:
    Resolver(const Library& library, const Exports& exports);
    // Release, swallowing what it throws.
    ~Resolver();
    Resolver(const Resolver&) = delete;
    Resolver& operator=(const Resolver&) = delete;

    void SetComponents(const KWValue& components) override;
    // Throws Failure naming the member when something cannot be built or does not fit.
    void Link(QX_Containable& top) override;
    const std::vector<Resolution>& Resolved() const override { return m_resolved; }
    void SizeAndAssignStructures() override;
    // The element a path names in an array made for a reference, made when missing: keys as paths
    // write them ("R1", 1, "Vapor","A"), the array sized over the keys it holds and these (so a second
    // key set adds the element for every first key held), the element given the run's components,
    // sized and linked.
    bool AddElement(QX_Containable& top, const std::string& path) override;
    void AppendStructureSets(std::vector<KWValue>& out) override;
    std::vector<Refusal> StructureRefusals() const override { return m_structureRefusals; }

    // The stand-in model that holds the referenced objects.
    QX_GENERICMODEL& Enclosing();
    // Names no structure any more and frees everything made here. Links to it dangle afterwards, so
    // the driven object goes first.
    void Release();

private:
    struct Named {
        std::string type;            // the class, as the member's template names it
        QX_Containable* object;
    };
    void LinkGlobal(QX_GlobalBase& member);
    // To the member of its name of the nearest model above it within top, else to the stand-in object of its name.
    void LinkReference(QX_ExternalBase& member, QX_Containable& top);
    // What the nearest model above the member within top that has a member of its name and of the
    // referenced class (or one derived from it) stands for there; null when none has.
    QX_Containable* Answer(QX_ExternalBase& member, QX_Containable& top, const std::string& type);
    // The references below a structure made for a structure reference, each to the member of its
    // name of the nearest object above it within the structure that has one.
    void LinkWithin(QX_Containable& top);
    void LinkStructure(QX_GlobalStructureRefBase& member);
    // The class a structure made for a reference to type is of (LinkStructure).
    std::string CompleteStructure(const std::string& type);
    // True when the instance joined the tree beside the member.
    bool LinkVirtual(QX_VirtualBase& member);
    QX_Containable* Build(const std::string& type);
    // The object make() gives through the guarded call, held in m_made (drop frees it) before the call
    // ends: whatever fails once it exists, the error check after the call among them, frees it with
    // the rest.
    template <class Make, class Drop>
    auto Keep(const std::string& call, Make&& make, Drop drop);

    const Library& m_library;
    const Exports& m_exports;
    KWValue m_components;
    QX_Containable m_simulation;                    // parent of the simulation-wide objects
    std::unique_ptr<QX_GENERICMODEL> m_enclosing;
    std::map<std::string, Named> m_globals;         // by name
    std::map<std::string, Named> m_references;      // by name
    std::vector<QX_BASE_S*> m_componentArrays;
    std::vector<QX_KeyedBase*> m_arrays;            // made for references
    std::vector<std::pair<std::string, QX_ModelType*>> m_structures;   // as named in the registry
    std::vector<std::shared_ptr<void>> m_made;      // freed last made first
    std::vector<Resolution> m_resolved;
    std::vector<Refusal> m_structureRefusals;   // of the last SizeAndAssignStructures
    std::map<std::string, std::string> m_complete;   // CompleteStructure's answers
};

}  // namespace host
