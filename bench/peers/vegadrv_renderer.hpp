#pragma once
// vegadrv drawing into the emulated adapter, each primitive a call of its
// entry as the host makes it in-process: the entry table's thunk with the
// parameter words, no far call. A workload with script lines runs those
// calls instead, their data placed in host memory before the run.

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/entry_binding.hpp"
#include "renderer.hpp"

namespace vegadrv::host {
class HostSession;
}
namespace vegadrv::machine {
struct BusTraceSink;
}

namespace peers {

class VegadrvRenderer final : public Renderer {
public:
    VegadrvRenderer();
    ~VegadrvRenderer() override;
    const char* name() const override { return "vegadrv"; }
    void prepare(const Workload& w) override;
    void draw(const Workload& w) override;
    void clear() override;
    void readScreen(uint8_t* indices) override;

    // Window reads and writes and port accesses of one draw of `w`.
    uint64_t busOperations(const Workload& w);
    // One draw of `w` with every bus operation sent to `sink`.
    void drawTraced(const Workload& w, vegadrv::machine::BusTraceSink& sink);

private:
    // draw() alone is the timed call, so that a profiler can collect it by
    // its name (docs/performance.md).
    void run(const Workload& w);
    struct Call {
        int slot;
        uint16_t words[vegadrv::kMaxEntryWords];
    };
    std::unique_ptr<vegadrv::host::HostSession> host_;
    std::map<std::string, std::vector<Call>> calls_;
};

}  // namespace peers
