#pragma once
// Turns a parsed call into what the host pushes: data parameters placed in
// host memory, out-parameter memory pre-filled so that an unwritten value
// shows, and the words in declaration order (a far pointer as segment, then
// offset). Then reports what came back.

#include <stdint.h>

#include <string>
#include <vector>

#include "foundation/entry_binding.hpp"
#include "host/session/host_session.hpp"
#include "host/script/script.hpp"

namespace vegadrv::host {

struct PlacedCall {
    std::vector<uint16_t> words;
    std::vector<FarPtr> pointers;  // per declared parameter; far ones only
};

// Bytes of host memory the call's data and out values take.
size_t CallDataBytes(const EntrySpec& spec, const CallStep& call);

// Places the data at `at` (CallDataBytes bytes of host memory).
PlacedCall PlaceCall(HostSession& session, const EntrySpec& spec, const CallStep& call, FarPtr at);

// " 15", " 8E00:0000", " status=0 workSegment=0x8E00": the result and the out
// values; empty when the entry hands nothing back.
std::string CallReport(HostSession& session, const EntrySpec& spec, const PlacedCall& placed, uint32_t result);

}  // namespace vegadrv::host
