// A type driven as `solve` drives it: made, linked, sized and assigned, its own equations and those of
// every model it holds written, and the equation system over them all.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "product.h"
#include "protocol.h"
#include "resolve.h"
#include "system.h"
#include "ztvexp/program.h"

namespace host {

class SteadyState {
public:
    // Failure when the type cannot be made or driven.
    SteadyState(const Product& product, const std::string& type, const Options& options);
    ~SteadyState();
    SteadyState(const SteadyState&) = delete;
    SteadyState& operator=(const SteadyState&) = delete;

    // Failure when a model refused an operation (Refusals).
    EquationSystem& System();
    QX_ModelType& Model() { return *m_subject.model; }
    // The negative statuses of the run (protocol.h): with any, the system is not the type's.
    const std::vector<Refusal>& Refusals() const { return m_refusals; }

private:
    Resolver m_resolver;   // outlives the subject
    Subject m_subject;
    std::vector<ztv::Programs> m_programs;
    std::unique_ptr<EquationSystem> m_system;
    std::vector<Refusal> m_refusals;
    std::string m_type;
};

}  // namespace host
