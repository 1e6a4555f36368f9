/*
 * Packs script steps into one byte vector and unpacks them on demand. push_back records where a
 * step's code starts and its line, then appends the code through Writer; operator[] finds the
 * start and rebuilds the step through Reader. The two must agree byte for byte on field order and
 * widths, because the code holds no field names and no end marks. The first byte is the step's
 * index in StepAction, so reordering that variant changes the meaning of the case numbers below.
 */
#include "host/script/script.hpp"

#include <limits>
#include <new>
#include <stdexcept>

namespace vegadrv::host {

// Each step's code: the index of its kind in StepAction, then its fields as
// little-endian words and bytes. A call is its slot, its argument count and
// each argument as a kind byte and then a word, or a length word pair and the
// bytes, or nothing for an out value.

namespace {

// Appends to the list's own vector, so the raw inserts of data and paths in push_back land in the
// right place between its writes. Values are cut to the width written: word(0x1234) appends 34 12.
struct Writer {
    std::vector<uint8_t>& code;
    void byte(uint32_t v) { code.push_back(static_cast<uint8_t>(v)); }
    void word(uint32_t v) {
        byte(v & 0xFF);
        byte(v >> 8 & 0xFF);
    }
    void u32(uint32_t v) {
        word(v & 0xFFFF);
        word(v >> 16);
    }
};

// Walks forward without a length check and relies on the code being just what push_back wrote. It
// points into code_, so it must not outlive a change to the list.
struct Reader {
    const uint8_t* at;
    uint8_t byte() { return *at++; }
    uint16_t word() {
        const uint16_t v = static_cast<uint16_t>(at[0] | at[1] << 8);
        at += 2;
        return v;
    }
    uint32_t u32() {
        // The low word needs a statement of its own, since the operands of | may be evaluated in
        // either order and both move the pointer.
        const uint32_t lo = word();
        return lo | uint32_t{word()} << 16;
    }
};

// Joins several lambdas into one object with all their call operators, so std::visit picks one by
// the type of the step.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

static_assert(std::variant_size_v<StepAction> == 13, "a new kind of step needs its code here");

}  // namespace

void StepList::push_back(const Step& step) {
    // The file name is kept once, from the first step, and every decoded step gets it, so a list
    // should hold the steps of a single file.
    if (!file_) file_ = step.where.file;
    // Starts are stored in 32 bits, so the list stops growing when the code comes within 0x20000
    // bytes of that limit.
    if (code_.size() > std::numeric_limits<uint32_t>::max() - 0x20000) throw std::bad_alloc();
    starts_.push_back(static_cast<uint32_t>(code_.size()));
    lines_.push_back(static_cast<uint32_t>(step.where.line));
    Writer w{code_};
    // LoadStep with signature 0x1234 takes three bytes in all: 01 34 12.
    w.byte(static_cast<uint32_t>(step.action.index()));
    std::visit(Overloaded{
                   [&](const CallStep& c) {
                       // Slot and argument count get one byte each, so both must lie in 0-255 to
                       // come back unchanged.
                       w.byte(static_cast<uint32_t>(c.slot));
                       w.byte(static_cast<uint32_t>(c.args.size()));
                       for (const CallArg& a : c.args) {
                           w.byte(static_cast<uint32_t>(a.kind));
                           if (a.kind == CallArg::Kind::Word) w.word(a.word);
                           if (a.kind == CallArg::Kind::Data) {
                               w.u32(static_cast<uint32_t>(a.data.size()));
                               code_.insert(code_.end(), a.data.begin(), a.data.end());
                           }
                       }
                   },
                   [&](const LoadStep& l) { w.word(l.signature); },
                   [&](const DosLargestStep& d) { w.word(d.paragraphs); },
                   [&](const AdapterStep& a) { w.byte(a.present); },
                   [&](const TraceStep& t) { w.byte(t.on); },
                   [&](const SetPixelsStep& p) {
                       // Coordinates are kept as 16 bits and read back unsigned, so only 0-65535
                       // survives the round trip: 1023 is stored as FF 03.
                       for (int v : {p.x0, p.y0, p.x1, p.y1}) w.word(static_cast<uint32_t>(v));
                       w.byte(p.value);
                   },
                   [&](const PrintPixelsStep& p) {
                       for (int v : {p.x0, p.y0, p.x1, p.y1}) w.word(static_cast<uint32_t>(v));
                   },
                   [&](const PrintMemoryStep& p) {
                       w.word(p.at.segment);
                       w.word(p.at.offset);
                       w.u32(p.count);
                   },
                   [&](const PrintVideoStep& p) {
                       w.byte(p.bank);
                       w.word(p.offset);
                       w.u32(p.count);
                   },
                   [&](const PngStep& p) {
                       w.u32(static_cast<uint32_t>(p.path.size()));
                       code_.insert(code_.end(), p.path.begin(), p.path.end());
                   },
                   [](const auto&) {},
               },
               step.action);
}

// Also guards front() and back(): on an empty list size() - 1 wraps to the largest size_t and
// throws here.
Step StepList::at(size_t i) const {
    if (i >= size()) throw std::out_of_range("no step " + std::to_string(i));
    return (*this)[i];
}

// Does no range check; i must be below size().
Step StepList::operator[](size_t i) const {
    Step step{SourceLine{file_, static_cast<int>(lines_[i])}, PrintStateStep{}};
    Reader r{code_.data() + starts_[i]};
    switch (r.byte()) {
        case 0: {
            CallStep c{r.byte(), {}};
            c.args.resize(r.byte());
            for (CallArg& a : c.args) {
                a.kind = static_cast<CallArg::Kind>(r.byte());
                if (a.kind == CallArg::Kind::Word) a.word = r.word();
                if (a.kind == CallArg::Kind::Data) {
                    const uint32_t n = r.u32();
                    a.data.assign(r.at, r.at + n);
                    r.at += n;
                }
            }
            step.action = std::move(c);
            break;
        }
        case 1: step.action = LoadStep{r.word()}; break;
        case 2: step.action = DosLargestStep{r.word()}; break;
        case 3: step.action = AdapterStep{r.byte() != 0}; break;
        case 4: {
            const int x0 = r.word(), y0 = r.word(), x1 = r.word(), y1 = r.word();
            step.action = SetPixelsStep{x0, y0, x1, y1, r.byte()};
            break;
        }
        case 5: {
            const int x0 = r.word(), y0 = r.word(), x1 = r.word(), y1 = r.word();
            step.action = PrintPixelsStep{x0, y0, x1, y1};
            break;
        }
        // Index 6 is PrintStateStep, which the step already holds from its initialisation.
        case 6: break;
        case 7: step.action = PrintStatsStep{}; break;
        case 8: step.action = ResetStatsStep{}; break;
        case 9: step.action = TraceStep{r.byte() != 0}; break;
        case 10: {
            // Read into named variables first, because the code has the segment before the offset
            // while FarPtr takes the offset first.
            const uint16_t segment = r.word(), offset = r.word();
            step.action = PrintMemoryStep{FarPtr{offset, segment}, r.u32()};
            break;
        }
        case 11: {
            const uint8_t bank = r.byte();
            const uint16_t offset = r.word();
            step.action = PrintVideoStep{bank, offset, r.u32()};
            break;
        }
        case 12: {
            const uint32_t n = r.u32();
            // The stored length ends the path, not a NUL. The reader need not move on, as nothing
            // follows the path in this step.
            step.action = PngStep{std::string(reinterpret_cast<const char*>(r.at), n)};
            break;
        }
    }
    return step;
}

void StepList::shrinkToFit() {
    starts_.shrink_to_fit();
    lines_.shrink_to_fit();
    code_.shrink_to_fit();
}

// Counts capacity, not size, so room kept for growing is included until shrinkToFit() gives it
// back. The file name is not counted.
size_t StepList::bytesHeld() const {
    return starts_.capacity() * sizeof(uint32_t) + lines_.capacity() * sizeof(uint32_t) + code_.capacity();
}

}  // namespace vegadrv::host
