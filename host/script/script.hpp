#pragma once
// A parsed script: the steps the runner executes, each with the line it came
// from. Everything is checked while parsing, so running a step can fail only
// through what the driver or the machine does.

#include <stdint.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "host/session/entry_call.hpp"
#include "platform/far_ptr.hpp"

namespace vegadrv::host {

struct SourceLine {
    std::shared_ptr<const std::string> file;
    int line = 0;
    std::string text() const { return *file + ":" + std::to_string(line); }
};

struct LoadStep {
    uint16_t signature;
};
struct DosLargestStep {
    uint16_t paragraphs;
};
struct AdapterStep {
    bool present;
};
struct SetPixelsStep {
    int x0, y0, x1, y1;
    uint8_t value;
};
struct PrintPixelsStep {
    int x0, y0, x1, y1;
};
struct PrintStateStep {};
struct PrintStatsStep {};
struct ResetStatsStep {};
struct TraceStep {
    bool on;
};
// COUNT bytes of host memory from SSSS:OOOO (the offset wraps within the
// segment), never the adapter's window.
struct PrintMemoryStep {
    FarPtr at;
    uint32_t count;
};
// COUNT bytes of each plane of video memory from bank:offset, within the bank.
struct PrintVideoStep {
    uint8_t bank;
    uint16_t offset;
    uint32_t count;
};
// The screen as a PNG at that point of the run.
struct PngStep {
    std::string path;
};

using StepAction = std::variant<CallStep, LoadStep, DosLargestStep, AdapterStep, SetPixelsStep, PrintPixelsStep,
                                PrintStateStep, PrintStatsStep, ResetStatsStep, TraceStep, PrintMemoryStep,
                                PrintVideoStep, PngStep>;

struct Step {
    SourceLine where;
    StepAction action;
};

// The steps of a script, held compactly: a few bytes of code per step plus
// its data, since a script may have millions of lines and every one is
// parsed before the first runs. Steps come back decoded, by value.
class StepList {
public:
    void push_back(const Step& step);

    size_t size() const { return starts_.size(); }
    bool empty() const { return starts_.empty(); }
    Step operator[](size_t i) const;
    Step at(size_t i) const;
    Step front() const { return at(0); }
    Step back() const { return at(size() - 1); }

    class Iterator {
    public:
        Iterator(const StepList& list, size_t i) : list_(&list), i_(i) {}
        Step operator*() const { return (*list_)[i_]; }
        Iterator& operator++() {
            ++i_;
            return *this;
        }
        bool operator==(const Iterator& other) const { return i_ == other.i_; }

    private:
        const StepList* list_;
        size_t i_;
    };
    Iterator begin() const { return Iterator(*this, 0); }
    Iterator end() const { return Iterator(*this, size()); }

    // Gives back the room kept for growing, once the list is complete.
    void shrinkToFit();
    // Heap bytes the list holds, for measuring.
    size_t bytesHeld() const;

private:
    std::shared_ptr<const std::string> file_;
    std::vector<uint32_t> starts_;  // where each step's code begins
    std::vector<uint32_t> lines_;
    std::vector<uint8_t> code_;
};

struct Script {
    StepList steps;
};

}  // namespace vegadrv::host
