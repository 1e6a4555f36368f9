#pragma once
// One way of drawing the workloads; each renderer owns its screen.

#include "workloads.hpp"

namespace peers {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // Turns the primitives into what the renderer is given (outside the timing).
    virtual void prepare(const Workload&) {}
    virtual void draw(const Workload& w) = 0;
};

}  // namespace peers
