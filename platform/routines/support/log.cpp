#include <algorithm>
#include <cstring>

#include "routines/routine.h"

namespace routines {

Log& TheLog() {
    thread_local Log log;
    return log;
}

Invocation::Invocation(const char* entry, Shape shape, ROUTINE14_PARAMS)
    : m_form(14), m_work(in), m_dims(dims), m_outDims(outDims), m_offsets(offsets), m_outOffsets(outOffsets),
      m_status(status), m_kind(kind), m_word(word), m_reals(reals), m_nReals(nReals), m_derivatives(derivatives),
      m_nOut(*nOut), m_nIn(*nIn) {
    Begin(entry, shape);
    if (m_recorded) {
        m_recorded->oneWorkArray = in == out;
        m_recorded->nInputValues = *nIn;
    }
}

Invocation::Invocation(const char* entry, Shape shape, ROUTINE16_PARAMS)
    : m_form(16), m_work(in), m_dims(dims), m_outDims(outDims), m_offsets(offsets), m_outOffsets(outOffsets),
      m_status(status), m_kind(kind), m_scratch(scratch), m_word(word), m_reals(reals), m_nReals(nReals),
      m_derivatives(derivatives), m_nOut(shape.outputValues), m_nIn(shape.inputValues), m_derivCount(*derivCount),
      m_derivRows(derivRows), m_derivCols(derivCols) {
    Begin(entry, shape);
    if (m_recorded) {
        m_recorded->oneWorkArray = in == out;
        m_recorded->scratch = *scratch;
        m_recorded->derivCount = m_derivCount;
        m_recorded->indexListsNull = !derivRows || !derivCols;
        if (derivRows && derivCols) {
            m_recorded->derivRows.assign(derivRows, derivRows + m_derivCount);
            m_recorded->derivCols.assign(derivCols, derivCols + m_derivCount);
        }
    }
}

namespace {
std::string& FailureWords() {
    thread_local std::string words;
    return words;
}
}  // namespace

void Invocation::Fail(std::string why) {
    *m_status = -1;
    FailureWords() = std::move(why);
}

void Invocation::Begin(const char* entry, const Shape& shape) {
    FailureWords().clear();
    Log& log = TheLog();
    m_number = ++log.total;
    if (!log.controls.record) return;
    Call& c = log.calls.emplace_back();
    m_recorded = &c;
    c.entry = entry;
    c.form = m_form;
    c.kind = *m_kind;
    c.status = *m_status;
    c.nInputs = Inputs();
    c.offsets.assign(m_offsets, m_outOffsets + shape.outputArgs);
    c.nInputDims = int(m_outDims - m_dims);
    c.dims.assign(m_dims, m_outDims + shape.outputDims);
    c.nOutputValues = m_nOut;
    c.routineWord = *m_word;
    c.nRoutineReals = *m_nReals;
    const int64_t end = m_outOffsets[0] - m_offsets[0] + m_nOut;
    c.words.resize(size_t(end));
    std::memcpy(c.words.data(), m_work, size_t(end) * 8);
}

Invocation::~Invocation() {
    const Controls& k = TheLog().controls;
    if (m_scratch) *m_scratch = k.scratch;
    for (const auto& [at, bytes] : k.pokes) std::memcpy(reinterpret_cast<char*>(m_work) + at, bytes.data(), bytes.size());
    for (const auto& [call, value] : k.outputs)
        if (call == 0 || call == m_number)
            for (int64_t o = 0; o < m_nOut; ++o) Output(o, value);
    if (k.status) *m_status = *k.status;
    if (std::find(k.failCalls.begin(), k.failCalls.end(), m_number) != k.failCalls.end()) *m_status = -1;
}

double Invocation::Real(int arg, int64_t k) const {
    double v;
    std::memcpy(&v, Byte(WordOf(arg) + k), sizeof v);
    return v;
}

double Invocation::Word(int64_t w) const {
    double v;
    std::memcpy(&v, Byte(w), sizeof v);
    return v;
}

int64_t Invocation::Integer(int arg, int64_t k) const {
    int64_t v;
    std::memcpy(&v, Byte(WordOf(arg) + k), sizeof v);
    return v;
}

std::string Invocation::Text(int arg, int64_t k) const {
    const char* field = Byte(WordOf(arg)) + 40 * k;
    std::string s(field, strnlen(field, 40));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string Invocation::CText(int arg, int64_t k) const {
    const char* text;
    std::memcpy(&text, Byte(WordOf(arg) + k), sizeof text);
    std::string s = text ? std::string(text, strnlen(text, 40)) : std::string();
    if (m_recorded) m_recorded->texts.push_back(s);
    return s;
}

void Invocation::SetReal(int arg, int64_t k, double v) { std::memcpy(Byte(WordOf(arg) + k), &v, sizeof v); }

void Invocation::SetText(int arg, int64_t k, const std::string& text) {
    char* field = Byte(WordOf(arg)) + 40 * k;
    std::memset(field, ' ', 40);
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), 40));
}

void Invocation::Output(int64_t value, double v) {
    std::memcpy(Byte(m_outOffsets[0] - m_offsets[0] + value), &v, sizeof v);
}

}  // namespace routines

ROUTINE_API routines::Log* RoutineCallLog() { return &routines::TheLog(); }
ROUTINE_API const char* RoutineFailureWords() { return routines::FailureWords().c_str(); }
ROUTINE_API void RoutineReleaseCalls() { std::vector<routines::Call>().swap(routines::TheLog().calls); }
