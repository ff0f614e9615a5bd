// What the stream sensor's tests share: the stream a sensor reads through its references, and the
// host's rounds of sizing and assignments over the sensor and the submodels it makes.
#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "../properties/evaluation.h"
#include "protocol.h"
#include "tessel/streams/instances.h"

extern "C" QX_Containable* STRMSENSORFactory();
extern "C" QX_Containable* MATERIALSTREAMFactory();
extern "C" QX_Containable* POLYMERSTREAMFactory();

namespace streams_test {

using namespace properties_test;

// The members of a stream that a sensor's references name.
struct Stream {
    Stream();
    // Keys the composition and the molar weights over the components.
    void Size(const std::vector<const char*>& components);

    QX_Containable root;
    QX_FLOW_MOL_REV F{true};
    QX_FLOW_VOL_REV FV{true};
    QX_ENTH_MOL H{true};
    QX_ARRAY_S<QX_MOLWEIGHT, QX_MOLWEIGHT> MWC;
    QX_PRESSURE P{true};
    QX_TEMPERATURE TSTREAM{true};
    QX_ARRAY_S<QX_MOLEFRACTION, QX_MOLEFRACTION> Z;
    QX_STRINGSET components{true};
};

class SensorTest : public Evaluation, private host::Linker {
protected:
    void TearDown() override;

    // A new sensor from the factory, in the fixture's keeping.
    QX_STRMSENSOR& Make();
    // A text option fixed as a user fixes it; a set option from texts separated by '|'.
    static void Option(QX_VarParam& v, const char* text);
    // Components given to the sensor and its stream, references and globals linked, then the host's
    // rounds over the sensor and its submodels; returns the sensor's last assignment status.
    int32_t Settle(QX_STRMSENSOR& s, const std::vector<const char*>& components);
    // The equations of the sensor's groups from..to ("name group" each, after RunEquations).
    static std::vector<std::string> Groups(const QX_ModelType& m, int from, int to);

    std::optional<Stream> stream_;

private:
    void SetComponents(const KWValue&) override {}
    void Link(QX_Containable& top) override;
    const std::vector<host::Resolution>& Resolved() const override { return resolved_; }

    std::vector<host::Resolution> resolved_;
    std::vector<QX_STRMSENSOR*> made_;   // each holding the factory's reference
};

// Material streams in the fixture's keeping: each made by its factory, given components, its globals
// linked afresh (what one case fixes in a global stays with its stream), user values fixed, then
// settled through the host's rounds.
class MaterialStreams : public Evaluation, private host::Linker {
protected:
    void TearDown() override;
    QX_MATERIALSTREAM& Make();
    // Components given to the stream, its ports and what it holds, then `prepare` (lists of their
    // own), globals linked, user values fixed ("PATH=VALUE", globals included, or "NAME.SPEC=code"; a
    // value for an element the first sizing makes waits until then), then the host's rounds; the
    // stream's last assignment status.
    int32_t Settle(QX_MATERIALSTREAM& s, const std::vector<const char*>& components,
                   const std::vector<std::string>& sets = {},
                   const std::function<void(QX_MATERIALSTREAM&)>& prepare = {});

private:
    void SetComponents(const KWValue&) override {}
    void Link(QX_Containable& top) override { LinkGlobals(top); }
    const std::vector<host::Resolution>& Resolved() const override { return resolved_; }

    std::vector<host::Resolution> resolved_;
    std::vector<QX_MATERIALSTREAM*> made_;   // each holding the factory's reference
};

// Polymer streams in the fixture's keeping, made and settled as the material streams are; `options`
// gives the component list's options ("SITES", "POLY-ATT", ...) before the rounds, `prepare` lists of
// their own.
class PolymerStreams : public Evaluation, private host::Linker {
protected:
    void TearDown() override;
    QX_POLYMERSTREAM& Make();
    int32_t Settle(QX_POLYMERSTREAM& s, const std::vector<const char*>& components,
                   const std::vector<std::string>& sets = {},
                   const std::map<std::string, std::vector<const char*>>& options = {},
                   const std::function<void(QX_POLYMERSTREAM&)>& prepare = {});

private:
    void SetComponents(const KWValue&) override {}
    void Link(QX_Containable& top) override { LinkGlobals(top); }
    const std::vector<host::Resolution>& Resolved() const override { return resolved_; }

    std::vector<host::Resolution> resolved_;
    std::vector<QX_POLYMERSTREAM*> made_;   // each holding the factory's reference
};

}  // namespace streams_test
