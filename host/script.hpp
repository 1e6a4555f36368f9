#pragma once
// A parsed script: the steps the runner executes, each with the line it came
// from. Everything is checked while parsing, so running a step can fail only
// through what the driver or the machine does.

#include <stdint.h>

#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace vegadrv::host {

struct SourceLine {
    std::shared_ptr<const std::string> file;
    int line = 0;
    std::string text() const { return *file + ":" + std::to_string(line); }
};

// One declared parameter of a call, as the runner will pass it.
struct CallArg {
    enum class Kind : uint8_t { Word, Data, Out } kind = Kind::Word;
    uint16_t word = 0;          // Word: the value as pushed
    std::vector<uint8_t> data;  // Data: the bytes placed in host memory
};

struct CallStep {
    int slot;  // EntryTable slot
    std::vector<CallArg> args;  // one per declared parameter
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

using StepAction = std::variant<CallStep, LoadStep, DosLargestStep, AdapterStep, SetPixelsStep, PrintPixelsStep,
                                PrintStateStep, PrintStatsStep, ResetStatsStep>;

struct Step {
    SourceLine where;
    StepAction action;
};

struct Script {
    std::vector<Step> steps;
};

}  // namespace vegadrv::host
