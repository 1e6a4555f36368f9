#pragma once
// vegadrv drawing into the emulated adapter, each primitive a call of its
// entry as the host makes it in-process: the entry table's thunk with the
// parameter words, no far call.

#include <stdint.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "renderer.hpp"

namespace vegadrv::host {
class HostSession;
}

namespace peers {

class VegadrvRenderer final : public Renderer {
public:
    VegadrvRenderer();
    ~VegadrvRenderer() override;
    const char* name() const override { return "vegadrv"; }
    void prepare(const Workload& w) override;
    void draw(const Workload& w) override;
    // The visible screen as pixel values, for the screen-read timing.
    void readScreen(uint8_t* pixels);

private:
    struct Call {
        int slot;
        uint16_t words[4];
    };
    std::unique_ptr<vegadrv::host::HostSession> host_;
    std::map<std::string, std::vector<Call>> calls_;
};

}  // namespace peers
