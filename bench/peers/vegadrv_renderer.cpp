/*
 * Turns each workload into a list of entry slots with their parameter words, then replays that
 * list through the entry table. prepare() builds the list and files it under the workload's name;
 * draw(), busOperations() and drawTraced() all replay it through run(), so each of them changes
 * the screen. prepare() has to come first, because a name without a list draws nothing, and two
 * workloads must not share a name.
 */
#include "vegadrv_renderer.hpp"

#include <algorithm>
#include <stdexcept>

#include "host/script/script_parser.hpp"
#include "host/session/call_data.hpp"
#include "host/session/host_session.hpp"

namespace peers {

namespace {

int Slot(const char* name) { return vegadrv::host::SlotOf(name); }

}  // namespace

VegadrvRenderer::VegadrvRenderer() : host_(std::make_unique<vegadrv::host::HostSession>()) {
    host_->load(0xA55A);
    // OpenDisplay takes both blocks as far pointers, each passed as a segment word and an offset
    // word.
    const vegadrv::FarPtr work = host_->allocate(2), status = host_->allocate(2);
    host_->call("OpenDisplay", {work.segment, work.offset, 1, status.segment, status.offset});
    host_->call("SetWindow", {0, 0, kWidth - 1, kHeight - 1});
    host_->call("SetViewOrigin", {0, 0});
}

VegadrvRenderer::~VegadrvRenderer() = default;

void VegadrvRenderer::prepare(const Workload& w) {
    std::vector<Call>& calls = calls_[w.name];
    // Preparing the same name again replaces its calls instead of adding to them.
    calls.clear();
    if (!w.script.empty()) {
        const vegadrv::host::ParseResult parsed = vegadrv::host::ParseScript(w.script, w.name);
        if (!parsed.ok()) throw std::runtime_error(parsed.errors.front().text());
        for (const vegadrv::host::Step& s : parsed.script.steps) {
            const auto* c = std::get_if<vegadrv::host::CallStep>(&s.action);
            // Script steps that are not calls are dropped, so they are not part of what is timed.
            if (c == nullptr) continue;
            const vegadrv::EntrySpec& spec = host_->entry(c->slot);
            const size_t bytes = vegadrv::host::CallDataBytes(spec, *c);
            // Only a call with data gets host memory; the others are placed with a null far
            // pointer.
            const vegadrv::FarPtr at = bytes > 0 ? host_->allocate(static_cast<uint16_t>(bytes)) : vegadrv::FarPtr{0, 0};
            const vegadrv::host::PlacedCall placed = vegadrv::host::PlaceCall(*host_, spec, *c, at);
            // The empty braces zero all the words, so those past the copied parameters are 0.
            Call call{c->slot, {}};
            std::copy(placed.words.begin(), placed.words.end(), call.words);
            calls.push_back(call);
        }
        return;
    }
    // Slots are looked up by name once here, so that replaying needs no name lookup.
    const int line = Slot("DrawLine"), dashed = Slot("DrawDashedLine"), fill = Slot("FillRect"),
              erase = Slot("EraseRect"), invert = Slot("InvertRect"), color = Slot("SetColor"),
              window = Slot("SetWindow"), origin = Slot("SetViewOrigin"), xorMode = Slot("SetXorMode"),
              normal = Slot("SetNormalMode");
    for (const Prim& p : w.prims) {
        // The casts keep the 16-bit pattern of negative coordinates: -1 is passed as 0xFFFF.
        const uint16_t a = static_cast<uint16_t>(p.x1), b = static_cast<uint16_t>(p.y1),
                       c = static_cast<uint16_t>(p.x2), d = static_cast<uint16_t>(p.y2);
        switch (p.op) {
            case Op::Line: calls.push_back({line, {a, b, c, d}}); break;
            case Op::DashedLine: calls.push_back({dashed, {a, b, c, d}}); break;
            case Op::Fill: calls.push_back({fill, {a, b, c, d}}); break;
            case Op::Erase: calls.push_back({erase, {a, b, c, d}}); break;
            case Op::Invert: calls.push_back({invert, {a, b, c, d}}); break;
            case Op::Color: calls.push_back({color, {a}}); break;
            case Op::Window:
                calls.push_back({window, {a, b, c, d}});
                calls.push_back({origin, {a, b}});  // screen = world
                break;
            case Op::XorMode: calls.push_back({xorMode, {}}); break;
            case Op::NormalMode: calls.push_back({normal, {}}); break;
            // Figures such as ovals and traces reach vegadrv only as script lines, so a workload
            // holding them needs a script.
            default: throw std::runtime_error("vegadrv runs the figures of " + w.name + " from its script");
        }
    }
}

void VegadrvRenderer::run(const Workload& w) {
    vegadrv::Driver& d = host_->driver();
    for (const Call& c : calls_[w.name]) host_->entry(c.slot).thunk(d, c.words);
}

void VegadrvRenderer::draw(const Workload& w) { run(w); }

void VegadrvRenderer::clear() {
    // A workload can leave another window and origin behind, so the constructor's settings are put
    // back before erasing.
    host_->call("SetWindow", {0, 0, kWidth - 1, kHeight - 1});
    host_->call("SetViewOrigin", {0, 0});
    host_->call("EraseRect", {0, 0, kWidth - 1, kHeight - 1});
}

void VegadrvRenderer::readScreen(uint8_t* indices) { host_->machine().adapter.readScreen(indices); }

uint64_t VegadrvRenderer::busOperations(const Workload& w) {
    // A reference, so the counters read after the run are the new ones; they are running totals,
    // hence the subtraction.
    const vegadrv::machine::BusCounters& c = host_->machine().adapter.counters;
    const uint64_t before = c.windowReads + c.windowWrites + c.portAccesses;
    run(w);
    return c.windowReads + c.windowWrites + c.portAccesses - before;
}

void VegadrvRenderer::drawTraced(const Workload& w, vegadrv::machine::BusTraceSink& sink) {
    vegadrv::machine::VegaAdapter& adapter = host_->machine().adapter;
    adapter.trace = &sink;
    run(w);
    // Detached again so that later draws are not traced and the adapter keeps no pointer to the
    // caller's sink.
    adapter.trace = nullptr;
}

}  // namespace peers
