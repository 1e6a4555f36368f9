#pragma once
// One way of drawing the workloads; each renderer owns its screen.

#include <stdint.h>

#include "workloads.hpp"

namespace peers {

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual const char* name() const = 0;
    // Turns the primitives into what the renderer is given (outside the timing).
    virtual void prepare(const Workload&) {}
    virtual void draw(const Workload& w) = 0;
    // Sets every pixel to colour 0 (outside the timing).
    virtual void clear() = 0;
    // The screen as one colour index (0-15) a pixel, row 0 first, to compare
    // what the renderers drew.
    virtual void readScreen(uint8_t* indices) = 0;
};

}  // namespace peers
