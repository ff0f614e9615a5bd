#include "steady.h"

#include "ztvexp/recorder.h"

namespace host {

SteadyState::SteadyState(const Product& product, const std::string& type, const Options& options)
    : m_resolver(*product.library, product.exports), m_subject(product.Make(type)), m_type(type) {
    if (!m_subject.model) throw Failure(type + ": " + m_subject.problem);
    QX_ModelType& model = *m_subject.model;
    const Outcome own = Run(model, options, &m_resolver);
    const std::vector<TreeModel> models = WriteSubmodelEquations(model, own);
    m_refusals = host::Refusals(models, own);
    if (!m_refusals.empty()) return;
    std::vector<EquationSystem::Part> parts;
    m_programs.reserve(models.size());   // the parts point into them
    for (const TreeModel& m : models) {
        m_programs.push_back(ztv::ReadPrograms(m.model->HostEquations()));
        parts.push_back({&m_programs.back(), m.path});
    }
    m_system = std::make_unique<EquationSystem>(parts);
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
