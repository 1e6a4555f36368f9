// Parse, then run on a fresh machine: whatever a script asks, the host and
// the driver fail only through RunFailure, and the run never writes a video
// byte it did not read first. Scripts of more than a few steps are skipped so
// that each input stays quick.

#include <stddef.h>
#include <stdint.h>

#include <cstdlib>
#include <sstream>
#include <string_view>

#include "host/session/host_session.hpp"
#include "host/script/script_parser.hpp"
#include "host/script/script_runner.hpp"

namespace {

constexpr size_t kMaxSteps = 24;

// The trace is written, so that its comments are exercised, and dropped.
struct Discard : std::streambuf {
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vegadrv::host;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParseResult r = ParseScript(text, "fuzz.vgs");
    if (!r.ok() || r.script.steps.size() > kMaxSteps || !CheckRun({r.script}).empty()) return 0;
    // @png writes a file wherever it says; a fuzzer's scripts write none.
    for (const Step& s : r.script.steps)
        if (std::holds_alternative<PngStep>(s.action)) return 0;
    HostSession session;
    std::ostringstream out;
    Discard discard;
    std::ostream trace(&discard);
    ScriptRunner runner(session, out);
    runner.traceTo(trace);
    try {
        runner.run(r.script);
    } catch (const RunFailure& f) {
        if (f.exitStatus != kExitRunFailed) std::abort();
    }
    if (session.machine().adapter.counters.checkerFaults != 0) std::abort();
    return 0;
}
