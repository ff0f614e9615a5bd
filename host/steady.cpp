#include "steady.h"

#include "flashes.h"
#include "ztvexp/recorder.h"

namespace host {

QX_REALVARIABLE* RealAt(QX_ModelType& model, const std::string& path) {
    return dynamic_cast<QX_REALVARIABLE*>(ztv::Through(ztv::FindByPath(&model, path)));
}

// The type's name, from its identity text "Model NAME\tVn".
std::string TypeName(QX_ModelType& model) {
    const char* id = Guard("QX_DefaultDESCRIPTION", [&] { return model.QX_DefaultDESCRIPTION(); });
    std::string name = id ? id : "";
    if (const size_t space = name.find(' '); space != std::string::npos) name.erase(0, space + 1);
    if (const size_t tab = name.find('\t'); tab != std::string::npos) name.resize(tab);
    return name;
}

SteadyState::SteadyState(const Product& product, const std::string& type, const Options& options)
    : m_resolver(*product.library, product.exports), m_subject(product.Make(type)), m_type(type) {
    if (!m_subject.model) {
        if (m_subject.outOfMemory) throw LibraryFault(type + ": " + m_subject.problem);
        throw Failure(type + ": " + m_subject.problem);
    }

    QX_ModelType& model = *m_subject.model;
    Outcome own = Run(model, options, &m_resolver);
    const std::vector<TreeModel> tree = TreeModels(model, own);
    const bool onTheSystem = StartsOnTheSystem(tree);
    if (!onTheSystem && StartFlashesFromTheirRoutines(tree, m_typeStart)) {
        const Outcome again = WriteEquations(model, options.lastGroup);
        own.equationCount = again.equationCount;
        own.written = again.written;
        own.patternEntries = again.patternEntries;
        own.equationText = again.equationText;
        own.writtenText = again.writtenText;
    }
    const std::vector<TreeModel> models = WriteSubmodelEquations(model, own);
    m_missing = Missing(models, options);
    m_refusals = host::Refusals(models, own);
    if (!m_refusals.empty()) return;
    std::vector<EquationSystem::Part> parts;
    m_programs.reserve(models.size());   // the parts point into them
    for (const TreeModel& m : models) {
        m_programs.push_back(ztv::ReadPrograms(m.model->HostEquations()));
        parts.push_back({&m_programs.back(), m.path});
    }
    m_system = std::make_unique<EquationSystem>(parts);
    if (onTheSystem) StartFlashesOnTheSystem(models, *m_system, m_typeStart, m_startNotes);
    // The system has compiled the equations' tokens into its own tapes; it keeps reading the
    // conditions' and the equations' names, outputs and calls, not their tokens.
    for (ztv::Programs& p : m_programs)
        for (ztv::Equation& e : p.equations) std::vector<const ztv::HostCall*>().swap(e.program.tokens);
    // Nor the calls that made them, once the conditions have their own copies: a large type's record
    // is as large as the system itself.
    for (ztv::Programs& p : m_programs)
        for (ztv::Condition& c : p.conditions)
            for (const ztv::HostCall*& t : c.program.tokens) t = &m_conditionTokens.emplace_back(*t);
    for (const TreeModel& m : models) {
        ztv::CallLog().swap(m.model->HostEquations().registration);
        ztv::CallLog().swap(m.model->HostEquations().writing);
    }
}

std::string SteadyState::Named(const std::string& failure) const {
    std::string named = failure;
    if (!m_missing.empty() && failure.find("procedure ") != std::string::npos) named = m_missing + "; " + failure;
    for (const std::string& note : m_startNotes) named += "; " + note;
    return named;
}

EquationSystem& SteadyState::System() {
    if (!m_system) throw Failure(m_type + ": " + RefusalText(m_refusals.front(), m_type));
    return *m_system;
}

SteadyState::~SteadyState() {
    m_system.reset();
    m_programs.clear();
    m_subject.Release();
}

}  // namespace host
