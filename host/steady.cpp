#include "steady.h"

#include <cstring>
#include <mutex>

#include "ztvexp/recorder.h"

namespace host {

namespace {

// The flash basis a host starts the model's flash from: its own routine's T-P flash.
constexpr const char* kStartBasis = "Procedure";

// The model's flash basis, when it is a flash with an equation basis its routine can start.
QX_STRINGPARAMETER* EquationBasis(QX_ModelType& model) {
    QX_Containable* member = ztv::FindByPath(&model, "FLASHBASIS");
    auto* basis = member ? dynamic_cast<QX_STRINGPARAMETER*>(member) : nullptr;
    if (!basis || !basis->v() || std::strncmp(basis->v(), "Procedure", 9) == 0) return nullptr;
    for (const KWValue::Member& m : basis->Valid().members())
        if (m.text == kStartBasis) return basis;
    return nullptr;
}

// The outputs of the model's procedure calls take their routines' answers at the current inputs
// (twice, so that a call reading another's outputs, the K-values from the flash's phases, reads its
// answer); then each other equation left with one unknown the calls did not give (a phase fraction
// from its complement) takes one Newton step on it. False, the values partly moved, when a routine
// refuses the point.
bool TakeTheRoutinesAnswers(EquationSystem& system, std::vector<std::pair<QX_REALVARIABLE*, double>>& before) {
    const size_t n = system.Columns();
    if (system.Rows() == 0 || n == 0) return true;
    const std::vector<EquationSystem::Torn> outputs = system.OutputRows();
    std::vector<double> f(system.Rows()), x(n);
    system.Values(x.data());
    for (size_t c = 0; c < n; ++c) before.emplace_back(&system.Unknown(c), x[c]);
    for (int pass = 0; pass < 2; ++pass) {
        if (!system.Residuals(f.data())) return false;
        system.Values(x.data());
        for (const EquationSystem::Torn& o : outputs) x[size_t(o.column)] -= f[size_t(o.row)];
        system.SetValues(x.data());
    }
    std::vector<bool> given(n, false);
    for (size_t r = 0; r < system.Rows(); ++r)
        if (system.IsCall(r))
            for (const auto& [column, entry] : system.RowPattern(r)) given[size_t(column)] = true;
    std::vector<double> dense(n, 0.0);
    for (size_t r = 0; r < system.Rows(); ++r) {
        if (system.IsCall(r)) continue;
        int32_t open = -1;
        int count = 0;
        for (const auto& [column, entry] : system.RowPattern(r))
            if (!given[size_t(column)]) open = column, ++count;
        if (count != 1) continue;
        double value = 0.0;
        const bool ok = system.Residual(r, value) && system.Gradient(r, dense.data());
        const double slope = dense[size_t(open)];
        for (const auto& [column, entry] : system.RowPattern(r)) dense[size_t(column)] = 0.0;
        if (!ok) return false;
        if (slope == 0.0) continue;
        const double v = system.Unknown(size_t(open)).v() - value / slope;
        system.SetValues({open}, &v);
        given[size_t(open)] = true;
    }
    return true;
}

// Each flash of the tree on an equation basis starts where its own routine's flash puts it at its
// current specification: written once on the routine's basis, its calls answer, and the basis asked
// for is restored. True when the type itself is such a flash (its equations are to be written again).
bool StartFlashesFromTheirRoutines(const std::vector<TreeModel>& tree,
                                   std::vector<std::pair<QX_REALVARIABLE*, double>>& before) {
    bool own = false;
    // The host's last group number is every thread's: read, raised and put back under the passes' lock.
    const std::lock_guard<std::mutex> held(EquationPasses());
    const int lastGroup = QX_ModelType::m_stLastGroup;
    for (const TreeModel& m : tree) {
        QX_STRINGPARAMETER* basis = EquationBasis(*m.model);
        if (!basis) continue;
        const std::string asked = basis->v();
        if (!basis->SetFromText(QX_AttributeKind::Value, kStartBasis)) continue;
        try {
            WriteEquationsHeld(*m.model, lastGroup);
            const ztv::Programs programs = ztv::ReadPrograms(m.model->HostEquations());
            EquationSystem system(programs);
            TakeTheRoutinesAnswers(system, before);   // a refusal leaves Newton the values it reached
        } catch (...) {
            basis->SetFromText(QX_AttributeKind::Value, asked.c_str());
            QX_ModelType::m_stLastGroup = lastGroup;
            throw;
        }
        basis->SetFromText(QX_AttributeKind::Value, asked.c_str());
        QX_ModelType::m_stLastGroup = lastGroup;
        own = own || m.path.empty();
    }
    return own;
}

}  // namespace

SteadyState::SteadyState(const Product& product, const std::string& type, const Options& options)
    : m_resolver(*product.library, product.exports), m_subject(product.Make(type)), m_type(type) {
    if (!m_subject.model) throw Failure(type + ": " + m_subject.problem);
    QX_ModelType& model = *m_subject.model;
    Outcome own = Run(model, options, &m_resolver);
    if (StartFlashesFromTheirRoutines(TreeModels(model, own), m_typeStart)) {
        const Outcome again = WriteEquations(model, options.lastGroup);
        own.equationCount = again.equationCount;
        own.written = again.written;
        own.patternEntries = again.patternEntries;
        own.equationText = again.equationText;
        own.writtenText = again.writtenText;
    }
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
