#pragma once
// Turns a parsed call into what the host pushes: data parameters placed in
// host memory, out-parameter memory pre-filled so that an unwritten value
// shows, and the words in declaration order (a far pointer as segment, then
// offset). Then reports what came back.

#include <stdint.h>

#include <string>
#include <vector>

#include "foundation/entry_binding.hpp"
#include "host/session/entry_data_forms.hpp"
#include "host/session/entry_call.hpp"
#include "host/session/host_session.hpp"

namespace vegadrv::host {

// The most data one call may place in host memory.
inline constexpr size_t kMaxCallData = 0xFFF0;

struct PlacedCall {
    std::vector<uint16_t> words;
    std::vector<FarPtr> pointers;  // per declared parameter; far ones only
};

// Bytes of host memory the call's data and out values take.
size_t CallDataBytes(const EntrySpec& spec, const CallStep& call);

// Places the data at `at` (CallDataBytes bytes of host memory).
PlacedCall PlaceCall(HostSession& session, const EntrySpec& spec, const CallStep& call, FarPtr at);

// The result as the entry hands it back: a word (its low byte where the
// entry returns 8 bits), a far pointer as segment << 16 | offset, 0 for none.
uint32_t ResultValue(const EntrySpec& spec, uint32_t result);

// The out value `field` names (entry_data_forms.hpp), read from where the
// driver wrote it: a far pointer as segment << 16 | offset.
uint32_t OutFieldValue(HostSession& session, const PlacedCall& placed, const OutField& field);

// " 15", " 8E00:0000", " status=0 workSegment=0x8E00": the result and the out
// values; empty when the entry hands nothing back.
std::string CallReport(HostSession& session, const EntrySpec& spec, const PlacedCall& placed, uint32_t result);

}  // namespace vegadrv::host
