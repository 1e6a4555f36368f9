#pragma once
// What the script runner and the command reach of a public Session beyond
// the public API: the host session under it, for the directives that set
// up or read the machine, and the one call path every entry call takes,
// with hooks for what a runner does around a call.

#include <stdint.h>

#include <functional>
#include <span>
#include <string_view>

#include "host/session/entry_call.hpp"
#include "host/session/host_session.hpp"
#include "vegadrv/vegadrv.hpp"

namespace vegadrv::host {

struct CallHooks {
    // Runs once the driver is loaded and the data is placed, right before
    // the far call.
    std::function<void()> beforeCall;
    // Runs before the driver is loaded with the default signature, when a
    // call comes first.
    std::function<void()> beforeDefaultLoad;
};

struct ApiAccess {
    // A Session that calls through `session`, which must outlive it.
    static Session Borrow(HostSession& session);
    static HostSession& Of(const Session& s);

    // The call a name and written parameters make; Error (BadCall) when they
    // do not fit the entry, before anything runs.
    static CallStep Check(std::string_view name, std::span<const Arg> args);
    // Places the call's data, calls the entry and reads back what it handed
    // over. Throws Error.
    static CallResult Call(Session& s, const CallStep& call, const CallHooks& hooks = {});
    static vegadrv::LoadResult Load(Session& s, uint16_t hostSignature, const std::function<void()>& beforeCall = {});
};

}  // namespace vegadrv::host
