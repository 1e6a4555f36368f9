// The public Session on top of the host session: checks a call against the
// entry table before anything runs, places its data in one growing buffer of
// host memory, and turns every fault of the layers below into an Error.
#include <new>
#include <sstream>

#include "entries/entry_table.hpp"
#include "host/api/api_access.hpp"
#include "host/outputs/screen_files.hpp"
#include "host/outputs/state_json.hpp"
#include "host/outputs/stats_json.hpp"
#include "host/session/call_data.hpp"
#include "host/session/entry_data_forms.hpp"
#include "host/session/entry_vocabulary.hpp"
#include "host/session/host_error.hpp"
#include "host/session/nearest_name.hpp"
#include "host/session/x86_target.hpp"
#include "machine/dos_memory.hpp"
#include "machine/x86_cpu.hpp"
#include "vegadrv/vegadrv.hpp"

#ifndef VEGADRV_VERSION
// Fallback for a build that passes no version macro, so Version() still has a string to return.
#define VEGADRV_VERSION "unknown"
#endif

namespace vegadrv {

const char* Version() { return VEGADRV_VERSION; }

// Callers use this as the process status: 2 for a call or setup that cannot be carried out as
// asked, 3 for an entry the driver lacks, 1 for other failures.
int Error::exitStatus() const {
    switch (kind_) {
        case Kind::BadCall:
        case Kind::NoX86Cpu: return 2;
        case Kind::NotBuilt: return 3;
        case Kind::Failed: return 1;
    }
    // Reached only by a value outside the enumerators, since each case above returns.
    return 1;
}

// Flattens the points into the bytes the driver reads: x before y, each as a 16-bit word with the
// low byte first. The point (1, -2) becomes 01 00 FE FF.
Arg::Arg(Points p) : kind_(Kind::Points) {
    for (const Point& point : p.points)
        for (const int16_t v : {point.x, point.y}) {
            const auto bits = static_cast<uint16_t>(v);
            data_.push_back(static_cast<uint8_t>(bits));
            data_.push_back(static_cast<uint8_t>(bits >> 8));
        }
}

// The first match wins. A name that is absent throws BadCall instead of returning 0, which could
// be a real value.
uint32_t CallResult::outValue(std::string_view name) const {
    for (const Out& o : out)
        if (o.name == name) return o.value;
    throw Error(Error::Kind::BadCall, "the call handed back no value named '" + std::string(name) + "'");
}

// Counts the arguments a caller has to supply. Out parameters are left out because the call itself
// provides their memory; each comparison adds 0 or 1.
size_t EntryInfo::written() const {
    size_t n = 0;
    for (const Param p : params) n += p != Param::Out;
    return n;
}

// An owning Session keeps its host session in owned; a borrowed one leaves owned null. The methods
// go through the session pointer, which both kinds set.
struct Session::Impl {
    std::unique_ptr<host::HostSession> owned;
    host::HostSession* session = nullptr;
    // The call data's buffer: the session's latest allocation, grown by
    // giving it back and taking a larger one.
    FarPtr arena{0, 0};
    // Zero means no buffer is held, and arena must not be released or used then.
    size_t arenaBytes = 0;
};

namespace {

using host::HostError;

// Being noreturn lets functions such as FarData end in a Fail without a return value.
[[noreturn]] void Fail(Error::Kind kind, const std::string& message) { throw Error(kind, message); }

// Runs `f`; what the host side throws comes out as an Error.
template <class F> auto Guarded(F&& f) -> decltype(f()) {
    // NotBuiltError has its own handler so that it keeps exit status 3 instead of becoming a plain
    // failure. Exceptions not named here, such as std::bad_alloc, pass through unchanged.
    try {
        return f();
    } catch (const Error&) {
        throw;
    } catch (const host::NotBuiltError& e) {
        Fail(Error::Kind::NotBuilt, e.entryName + " is not built in this driver yet");
    } catch (const HostError& e) {
        Fail(Error::Kind::Failed, e.what());
    } catch (const machine::DosArenaDamaged& e) {
        Fail(Error::Kind::Failed, e.what());
    }
}

// The spec alone settles words and bytes. A far pointer says nothing about what it points at, so
// its form is looked up by entry name and parameter index.
EntryInfo::Param InfoParam(const EntrySpec& spec, int i) {
    if (spec.params[i] == ParamKind::Word) return EntryInfo::Param::Word;
    if (spec.params[i] == ParamKind::Byte) return EntryInfo::Param::Byte;
    switch (host::FarFormOf(spec.name, i)) {
        case host::FarForm::NulString:
        case host::FarForm::PrefixedString: return EntryInfo::Param::Text;
        case host::FarForm::PointPairs: return EntryInfo::Param::Points;
        case host::FarForm::Out: return EntryInfo::Param::Out;
        case host::FarForm::Bytes: break;
    }
    // Raw bytes are also the answer for a form the switch does not know.
    return EntryInfo::Param::Bytes;
}

struct Range {
    int64_t min, max;
};
// As the script language takes them: a word signed or unsigned, whichever
// the entry reads it as.
constexpr Range kWordRange{-32768, 65535};
// Both -1 and 255 are accepted and reach the entry as FFh, because Check masks the converted word
// to its low half.
constexpr Range kByteRange{-128, 255};

const char* FormText(host::FarForm form) {
    switch (form) {
        case host::FarForm::NulString:
        case host::FarForm::PrefixedString: return "text or bytes";
        case host::FarForm::PointPairs: return "points or bytes";
        default: return "bytes";
    }
}

// Turns one argument into the exact bytes placed in host memory. The text "AB" becomes 41 42 00
// for a NUL string and 02 41 42 for a prefixed one. A Bytes argument is taken as it is for every
// form, so its caller must include the terminator or length byte.
std::vector<uint8_t> FarData(const Arg& a, host::FarForm form, const std::string& what) {
    using host::FarForm;
    if (a.kind() == Arg::Kind::Bytes) return a.data();
    if (a.kind() == Arg::Kind::Text && form == FarForm::NulString) {
        std::vector<uint8_t> bytes = a.data();
        bytes.push_back(0);
        return bytes;
    }
    if (a.kind() == Arg::Kind::Text && form == FarForm::PrefixedString) {
        // The length has to fit the single prefix byte: 256 would be stored as 0 and the string
        // would look empty.
        if (a.data().size() > 255)
            Fail(Error::Kind::BadCall, what + ": a length-prefixed string holds at most 255 characters, this one has " +
                                           std::to_string(a.data().size()));
        std::vector<uint8_t> bytes{static_cast<uint8_t>(a.data().size())};
        bytes.insert(bytes.end(), a.data().begin(), a.data().end());
        return bytes;
    }
    if (a.kind() == Arg::Kind::Points && form == FarForm::PointPairs) return a.data();
    Fail(Error::Kind::BadCall, what + " must be " + FormText(form));
}

// Range-checks in 64 bits before narrowing, so an oversized number is reported rather than
// wrapped. Within the word range -1 and 65535 both give FFFFh.
uint16_t Word(const Arg& a, Range range, const std::string& what) {
    if (a.kind() != Arg::Kind::Number) Fail(Error::Kind::BadCall, what + " must be a number");
    if (a.number() < range.min || a.number() > range.max)
        Fail(Error::Kind::BadCall, what + ": " + std::to_string(a.number()) + " is out of range (" +
                                       std::to_string(range.min) + " to " + std::to_string(range.max) + ")");
    return static_cast<uint16_t>(a.number() & 0xFFFF);
}

std::string UnknownEntry(std::string_view name) {
    std::vector<std::string_view> names;
    for (const EntrySpec& e : EntryTable) names.push_back(e.name);
    // An empty result means no name was close enough, and the message then goes without a
    // suggestion.
    const std::string_view nearest = host::NearestName(name, names);
    return "unknown entry '" + std::string(name) + "'" +
           (nearest.empty() ? std::string() : "; did you mean '" + std::string(nearest) + "'?");
}

}  // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The position in the vector equals the slot number.
const std::vector<EntryInfo>& Session::Entries() {
    static const std::vector<EntryInfo> entries = [] {
        std::vector<EntryInfo> v;
        for (int slot = 0; slot < image::kEntryCount; ++slot) {
            const EntrySpec& spec = EntryTable[slot];
            // A null thunk marks an entry that is declared but not built; it is listed all the
            // same, with its parameters.
            EntryInfo info{spec.name, slot, {}, spec.thunk != nullptr};
            for (int i = 0; i < spec.paramCount; ++i) info.params.push_back(InfoParam(spec, i));
            v.push_back(std::move(info));
        }
        return v;
    }();
    return entries;
}

// The x86 preconditions are tested before any host session exists. For any other CPU choice target
// stays null and the host session is made without one.
Session::Session(const SessionOptions& options) : impl_(std::make_unique<Impl>()) {
    std::unique_ptr<host::DriverTarget> target;
    if (options.cpu == SessionOptions::Cpu::X86) {
        if (!machine::X86CpuBuilt())
            Fail(Error::Kind::NoX86Cpu, "this build has no x86 CPU (it was configured without Unicorn)");
        if (options.image.empty())
            Fail(Error::Kind::BadCall, "the x86 CPU needs the driver image: SessionOptions::image names no file");
        target = Guarded([&] { return host::X86Target::FromFile(options.image); });
    }
    try {
        impl_->owned = Guarded([&] { return std::make_unique<host::HostSession>(std::move(target)); });
    } catch (const Error&) {
        // Rethrown ahead of the wider handler, so an Error that Guarded made keeps its kind.
        throw;
    } catch (const std::runtime_error& e) {
        Fail(Error::Kind::Failed, e.what());  // the x86 CPU could not be set up
    }
    // The host session lives on the heap, so this pointer stays good when the Session is moved.
    impl_->session = impl_->owned.get();
}

Session::Session(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, where Impl is a complete type, because destroying it through a unique_ptr needs
// the full definition.
Session::~Session() = default;
Session::Session(Session&&) noexcept = default;
Session& Session::operator=(Session&&) noexcept = default;

LoadResult Session::load(uint16_t hostSignature) { return host::ApiAccess::Load(*this, hostSignature); }

bool Session::loaded() const { return impl_->session->driverLoaded(); }

CallResult Session::call(std::string_view name, std::initializer_list<Arg> args) {
    return call(name, std::span<const Arg>(args.begin(), args.size()));
}

CallResult Session::call(std::string_view name, std::span<const Arg> args) {
    // Check runs first, so a misspelled name or a bad argument throws before the driver is loaded
    // or any memory is taken.
    return host::ApiAccess::Call(*this, host::ApiAccess::Check(name, args));
}

std::vector<uint8_t> Session::screen() const { return host::ReadScreen(impl_->session->machine().adapter); }

uint8_t Session::pixel(int x, int y) const {
    if (x < 0 || x >= kScreenWidth || y < 0 || y >= kScreenHeight)
        Fail(Error::Kind::BadCall, "pixel (" + std::to_string(x) + "," + std::to_string(y) +
                                       ") lies off the screen (0-1023, 0-767)");
    // Keeps the low four bits, the range of a 16-colour index.
    return static_cast<uint8_t>(impl_->session->machine().adapter.pixel(x, y) & 15);
}

void Session::writePng(const std::string& path) const {
    Guarded([&] { host::WritePngFile(path, screen()); });
}

void Session::writeRaw(const std::string& path) const {
    Guarded([&] { host::WriteRawFile(path, screen()); });
}

std::string Session::stateJson() {
    std::ostringstream out;
    host::WriteStateJson(out, Guarded([&] { return impl_->session->driverState(); }));
    return out.str();
}

std::string Session::statsJson() {
    std::ostringstream out;
    host::WriteStatsJson(out, impl_->session->machine().adapter.counters, impl_->session->instructions());
    return out.str();
}

void Session::resetStats() { impl_->session->resetStats(); }

const std::string& Session::console() const { return impl_->session->machine().console; }

namespace host {

// Leaves owned null, so destroying the returned Session does not destroy the host session. The
// buffer is not shared either: each borrowed Session starts without one.
Session ApiAccess::Borrow(HostSession& session) {
    auto impl = std::make_unique<Session::Impl>();
    impl->session = &session;
    return Session(std::move(impl));
}

HostSession& ApiAccess::Of(const Session& s) { return *s.impl_->session; }

CallStep ApiAccess::Check(std::string_view name, std::span<const Arg> args) {
    const int slot = SlotOf(name);
    if (slot < 0) {
        // LoadEntry has no slot in the table, so it would otherwise be reported as unknown.
        if (name == "LoadEntry") Fail(Error::Kind::BadCall, "LoadEntry is called by load()");
        Fail(Error::Kind::BadCall, UnknownEntry(name));
    }
    const EntrySpec& spec = EntryTable[slot];
    const std::string entry(name);
    size_t written = 0;
    for (int i = 0; i < spec.paramCount; ++i)
        if (spec.params[i] != ParamKind::Far || FarFormOf(entry, i) != FarForm::Out) ++written;
    // A point list of no points may be left out, as in a script.
    const bool emptyPointList = written > 0 && args.size() == written - 1 &&
                                FarFormOf(entry, spec.paramCount - 1) == FarForm::PointPairs;
    // One argument may be missing only if the last parameter is a point list: with three written
    // parameters, two arguments pass in that case alone. The test for written > 0 keeps the
    // unsigned subtraction from wrapping.
    if (args.size() != written && !emptyPointList)
        Fail(Error::Kind::BadCall, WrongCountText(slot, args.size()));

    CallStep call{slot, {}};
    size_t next = 0;
    size_t dataBytes = 0;
    for (int i = 0; i < spec.paramCount; ++i) {
        CallArg a;
        // Numbered by written argument, not by declared parameter, so the number matches the
        // caller's own list when an Out parameter comes earlier.
        const std::string what = "parameter " + std::to_string(next + 1) + " of " + entry;
        if (spec.params[i] == ParamKind::Far) {
            const FarForm form = FarFormOf(entry, i);
            if (form == FarForm::Out) {
                a.kind = CallArg::Kind::Out;
            } else {
                a.kind = CallArg::Kind::Data;
                // next can be at the end here only for the omitted point list, whose data then
                // stays empty.
                if (next < args.size()) a.data = FarData(args[next++], form, what);
                // Each block counts one byte more than its data, so an empty one still adds to the
                // total checked against the limit.
                dataBytes += a.data.size() + 1;
            }
        } else {
            const bool byte = spec.params[i] == ParamKind::Byte;
            a.word = Word(args[next++], byte ? kByteRange : kWordRange, what);
            // A negative byte was widened to a full word: -1 is FFFFh before the mask and 00FFh
            // after it.
            if (byte) a.word &= 0xFF;
        }
        call.args.push_back(std::move(a));
    }
    if (dataBytes > kMaxCallData)
        Fail(Error::Kind::BadCall, entry + " hands over " + std::to_string(dataBytes) + " bytes; a call takes at most " +
                                       std::to_string(kMaxCallData));
    return call;
}

namespace {

vegadrv::LoadResult Loaded(const LoadResult& r) {
    return vegadrv::LoadResult{r.residentParagraphs, r.driverCode, r.entryTablePtr.packed(), r.colors};
}

}  // namespace

vegadrv::LoadResult ApiAccess::Load(Session& s, uint16_t hostSignature, const std::function<void()>& beforeCall) {
    return Loaded(Guarded([&] { return s.impl_->session->load(hostSignature, beforeCall); }));
}

// Loads the driver if needed, places the data, calls, then reads the results back through the same
// placement. Hooks run outside Guarded, so what they throw reaches the caller unchanged.
CallResult ApiAccess::Call(Session& s, const CallStep& call, const CallHooks& hooks) {
    Session::Impl& impl = *s.impl_;
    HostSession& session = *impl.session;
    // A CallStep can be filled in without Check, so slot and parameter count are tested here
    // before either is used as an index.
    if (call.slot < 0 || call.slot >= image::kEntryCount)
        Fail(Error::Kind::BadCall, "no entry slot " + std::to_string(call.slot));
    const EntrySpec& spec = session.entry(call.slot);
    if (call.args.size() != spec.paramCount)
        Fail(Error::Kind::BadCall, std::string(spec.name) + " declares " + std::to_string(spec.paramCount) +
                                       " parameters, the call has " + std::to_string(call.args.size()));
    if (!session.driverLoaded()) {
        if (hooks.beforeDefaultLoad) hooks.beforeDefaultLoad();
        Guarded([&] { session.load(Session::kDefaultSignature); });
    }
    const PlacedCall placed = Guarded([&] {
        const size_t bytes = CallDataBytes(spec, call);
        // A buffer that is large enough is reused. A first call with 100 bytes takes 400h, a later
        // one with 900 fits in it, and one with 1500 replaces it.
        if (bytes > impl.arenaBytes) {
            // The buffer is the latest allocation, so giving it back first
            // lets the larger one take its place.
            if (impl.arenaBytes > 0) session.release(impl.arena, static_cast<uint16_t>(impl.arenaBytes));
            // Cleared before allocating: if allocate throws, the next call must not release the
            // same block again.
            impl.arenaBytes = 0;
            const size_t size = bytes < 0x400 ? 0x400 : bytes;
            impl.arena = session.allocate(static_cast<uint16_t>(size));
            impl.arenaBytes = size;
        }
        // A call that needs no data gets a null pointer, even when an earlier call left a buffer.
        return PlaceCall(session, spec, call, bytes > 0 ? impl.arena : FarPtr{0, 0});
    });
    if (hooks.beforeCall) hooks.beforeCall();
    const uint32_t result = Guarded([&] { return session.call(call.slot, placed.words); });

    CallResult r;
    r.value = ResultValue(spec, result);
    // Out values are fetched only now, since the entry writes them during the call. Entries
    // without data forms leave the list empty.
    if (const EntryDataForms* forms = DataFormsOf(spec.name))
        for (int i = 0; i < forms->outCount; ++i)
            r.out.push_back({forms->out[i].name, OutFieldValue(session, placed, forms->out[i])});
    r.report = CallReport(session, spec, placed, result);
    return r;
}

}  // namespace host

}  // namespace vegadrv
