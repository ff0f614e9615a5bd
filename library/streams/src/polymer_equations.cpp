// The polymer stream's equations: submodel ties, pass-through and tear copies, the feed's flows and
// compositions, the connected inlet and the distribution grid; the attribute blocks are in
// polymer_attributes.cpp.
#include "common.h"
#include "tessel/frame/refusal.h"
#include "tessel/streams/polymer.h"

using namespace tessel::streams;

namespace {

std::string NoPair(const char* array, const char* a, const char* b) {
    return tessel::frame::Joined({array, " has no element \"", a, "\",\"", b, "\""});
}

// What the distribution grid's values need and the stream lacks: on the molecular-weight grid every
// point's value comes from the inlet's segment flows, composite or per site. Empty when nothing is.
std::string MissingForGrid(QX_POLYMERSTREAM& s, const EquationWriter& e) {
    const QX_SetValue& points = e.val(s.RSET);
    if (Empty(points)) return {};
    for (QX_IntegerSetIter i(points); i.Next();)
        if (!s.N.Find(e.val(i))) return tessel::frame::NoElement("N", e.val(i));
    if (Is(e.val(*s.DISTTYPE), "CLD")) return {};
    const QX_SetValue& sites = e.val(s.SITES);
    const bool composite = Empty(sites);
    const char* flow = composite ? "SFLOW" : "SSFLOW";
    if (!s.POLSCALES.Find(flow)) return tessel::frame::NoElement("POLSCALES", flow);
    for (QX_StringSetIter t(e.val(s.SEGMENTS)); t.Next();) {
        if (composite) {
            if (!s.IN_F.POLSEG.Find(e.val(t), flow)) return NoPair("IN_F.POLSEG", e.val(t), flow);
            continue;
        }
        for (QX_IntegerSetIter j(sites); j.Next();)
            if (!s.IN_F.POLSITESEG.Find(e.val(t), e.val(j), flow))
                return "IN_F.POLSITESEG has no element \"" + std::string(e.val(t)) + "\"," + std::to_string(e.val(j)) +
                       ",\"" + flow + "\"";
    }
    return {};
}

// What the inlet must carry where the stream's polymer attributes take their moments from it: a
// feed's attributes, the derived attributes of a connected inlet and its sensor moments read its
// zeroth moment and every segment's flow, composite without sites, per site with them, and their
// scales. Without them the stream's moments, segment flows and averages would be left without
// equations. (The zero attributes of an inlet the host has not matched need no more: with no zeroth
// moment there is no match to ask about, and the inlet's attributes are its connection's.)
std::string MissingAtInlet(QX_POLYMERSTREAM& s, const EquationWriter& e) {
    if (Is(e.val(s.POLYMER_IN_STREAM), "No")) return {};
    const bool connected = e.val(s.IN_F.m_IsConnected);
    const bool derived = Is(e.val(s.DERIVEDATTRIBUTES), "YES");
    const bool sensed = connected && Is(e.val(s.POLYMER_IN_STREAM), "Yes") && Is(e.val(s.SENSORACTIVE), "Yes");
    if (connected && !derived && !sensed) return {};   // a feed's moments and segment flows always read them
    const QX_SetValue& sites = e.val(s.SITES);
    const bool composite = Empty(sites);
    const char* moment = composite ? "ZMOM" : "SZMOM";
    const char* flow = composite ? "SFLOW" : "SSFLOW";
    if (composite) {
        if (!s.IN_F.POLSCALAR.Find(moment)) return tessel::frame::NoElement("IN_F.POLSCALAR", moment);
        for (QX_StringSetIter t(e.val(s.SEGMENTS)); t.Next();)
            if (!s.IN_F.POLSEG.Find(e.val(t), flow)) return NoPair("IN_F.POLSEG", e.val(t), flow);
    }
    for (QX_IntegerSetIter j(sites); j.Next();) {
        if (!s.IN_F.POLSITE.Find(e.val(j), moment))
            return "IN_F.POLSITE has no element " + std::to_string(e.val(j)) + ",\"" + moment + "\"";
        for (QX_StringSetIter t(e.val(s.SEGMENTS)); t.Next();)
            if (!s.IN_F.POLSITESEG.Find(e.val(t), e.val(j), flow))
                return "IN_F.POLSITESEG has no element \"" + std::string(e.val(t)) + "\"," + std::to_string(e.val(j)) +
                       ",\"" + flow + "\"";
    }
    const bool segments = !Empty(e.val(s.SEGMENTS));   // the flows' scale is read per segment
    for (const char* scale : {moment, flow})
        if ((scale == moment || segments) && !s.POLSCALES.Find(scale)) return tessel::frame::NoElement("POLSCALES", scale);
    return {};
}

}  // namespace

// An attribute the options call for but the selections leave out would leave the grid values or the
// polymer's moments without equations: both passes refuse, naming it, before anything is registered.
void QX_POLYMERSTREAM::Equations(EquationWriter& e) {
    std::string missing = MissingForGrid(*this, e);
    if (missing.empty()) missing = MissingAtInlet(*this, e);
    if (!missing.empty())
        return tessel::frame::Refuse(e, *this, tessel::ports::kUnresolvedReference,
                                     missing + ": select the attribute, or the options that need it off");
    SubmodelTies(e);
    PassThrough(e);
    if (Open(IN_F, e) || Is(e.val(PASSTHROUGH), "Cut")) FeedSpecification(e);
    else ConnectedInlet(e);
    DistributionGrid(e);
    // A stream without polymer carries at most catalyst; the two attribute branches exclude each other.
    if (Is(e.val(POLYMER_IN_STREAM), "No")) CatalystAttributes(e);
    else PolymerAttributes(e);
    MomentTies(e);
}

