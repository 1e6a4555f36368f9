/*
 * Turns parsed scripts into a list of records, encodes the list as bytes for the DOS host, and
 * decodes the bytes that come back into one result per load or call. MakeCallFile builds the
 * records and notes what it left out; its caller should check ok() before using them. The same
 * records, in the same order, must then go to EncodeCallFile and DecodeResults, because the
 * results carry no lengths of their own. Both sides take the size of out values from
 * host::OutBytes, which keeps them in step.
 */
#include "tests/dos/call_file.hpp"

#include <stdexcept>

#include "entries/entry_table.hpp"
#include "host/session/entry_data_forms.hpp"

namespace vegadrv::dos {

namespace {

// Merges several lambdas into one visitor for std::visit. MakeCallFile has no catch-all lambda, so
// a new kind of step does not compile until it is given a handler there.
template <class... F> struct Overloaded : F... {
    using F::operator()...;
};
template <class... F> Overloaded(F...) -> Overloaded<F...>;

constexpr char kMagic[] = "VGCALLS1";
// Used only when a script makes a call before any load step.
constexpr uint16_t kDefaultSignature = 0xA55B;

// An entry without data forms gives false. The result becomes the readback flag, which tells both
// the DOS host and DecodeResults to expect the extra bytes.
bool HandsBackAFarPointer(const char* entry) {
    if (const host::EntryDataForms* f = host::DataFormsOf(entry))
        for (int i = 0; i < f->outCount; ++i)
            if (f->out[i].kind == host::OutKind::Far) return true;
    return false;
}

void PutWord(std::vector<uint8_t>& b, uint16_t w) {
    b.push_back(static_cast<uint8_t>(w));
    b.push_back(static_cast<uint8_t>(w >> 8));
}

}  // namespace

// Dropped steps do not count against the file, and a file without notes is fine.
bool CallFile::ok() const {
    for (const Note& n : notes)
        if (n.refused) return false;
    return true;
}

// The scripts are joined into one run: a load in the first also serves the later ones. A lone
// CloseDisplay becomes Load, Dump, Call, Dump. Records that are added take the script line of the
// step that caused them.
CallFile MakeCallFile(const std::vector<host::Script>& scripts) {
    CallFile file;
    bool loaded = false;
    const auto dump = [&](const host::SourceLine& where) {
        file.records.push_back(Record{RecordKind::Dump, where});
    };
    const auto drop = [&](const host::SourceLine& where, const char* what) {
        file.notes.push_back(Note{where, std::string("dropped ") + what + ": the DOS host writes its own results", false});
    };
    const auto refuse = [&](const host::SourceLine& where, const char* what) {
        file.notes.push_back(Note{where, std::string("refused ") + what + ": only the emulated PC can do it", true});
    };
    for (const host::Script& script : scripts)
        for (const host::Step& s : script.steps)
            std::visit(Overloaded{
                           [&](const host::CallStep& c) {
                               const char* name = EntryTable[c.slot].name;
                               if (!loaded) file.records.push_back(Record{RecordKind::Load, s.where, kDefaultSignature});
                               loaded = true;
                               // A string_view makes the comparison below compare the text;
                               // comparing two const char pointers would compare addresses.
                               const std::string_view entry = name;
                               // The dump has to come before the call, because closing leaves the
                               // adapter's mode and the picture could no longer be dumped.
                               if (entry == "CloseDisplay") dump(s.where);
                               Record r{RecordKind::Call, s.where};
                               r.call = c;
                               r.flags = HandsBackAFarPointer(name) ? kReadbackFlag : 0;
                               file.records.push_back(r);
                           },
                           [&](const host::LoadStep& l) {
                               file.records.push_back(Record{RecordKind::Load, s.where, l.signature});
                               loaded = true;
                           },
                           [&](const host::AdapterStep& a) {
                               Record r{RecordKind::Adapter, s.where};
                               r.present = a.present;
                               file.records.push_back(r);
                           },
                           [&](const host::DosLargestStep&) { refuse(s.where, "@dos-largest"); },
                           [&](const host::SetPixelsStep&) { refuse(s.where, "@set-pixels"); },
                           [&](const host::PrintPixelsStep&) { drop(s.where, "@print-pixels"); },
                           [&](const host::PrintStateStep&) { drop(s.where, "@print-state"); },
                           [&](const host::PrintStatsStep&) { drop(s.where, "@print-stats"); },
                           [&](const host::ResetStatsStep&) { drop(s.where, "@reset-stats"); },
                           [&](const host::TraceStep&) { drop(s.where, "@trace"); },
                           [&](const host::PrintMemoryStep&) { drop(s.where, "@print-memory"); },
                           [&](const host::PrintVideoStep&) { drop(s.where, "@print-video"); },
                           [&](const host::PngStep&) { drop(s.where, "@png"); },
                       },
                       s.action);
    // A load has been recorded whenever loaded is true, so back() has an element to return. A
    // script with only adapter steps gets no dump. The line is copied into the new record before
    // push_back can move the vector's storage.
    if (loaded) dump(file.records.back().where);
    return file;
}

// Appends the end record itself, so an empty list gives nine bytes, the magic and a 0. A load with
// signature A55Bh becomes 01 5B A5.
std::vector<uint8_t> EncodeCallFile(const std::vector<Record>& records) {
    // The array's size includes the terminating zero, which is not part of the file.
    std::vector<uint8_t> b(kMagic, kMagic + sizeof kMagic - 1);
    for (const Record& r : records) {
        b.push_back(static_cast<uint8_t>(r.kind));
        switch (r.kind) {
            case RecordKind::Load: PutWord(b, r.signature); break;
            case RecordKind::Adapter: b.push_back(r.present ? 1 : 0); break;
            case RecordKind::Call: {
                const EntrySpec& spec = EntryTable[r.call.slot];
                b.push_back(static_cast<uint8_t>(r.call.slot));
                b.push_back(spec.paramCount);
                b.push_back(r.flags);
                for (int i = 0; i < spec.paramCount; ++i) {
                    const host::CallArg& a = r.call.args[static_cast<size_t>(i)];
                    switch (a.kind) {
                        case host::CallArg::Kind::Word:
                            b.push_back(0);
                            PutWord(b, a.word);
                            break;
                        case host::CallArg::Kind::Data:
                            b.push_back(1);
                            PutWord(b, static_cast<uint16_t>(a.data.size()));
                            b.insert(b.end(), a.data.begin(), a.data.end());
                            break;
                        case host::CallArg::Kind::Out:
                            b.push_back(2);
                            // Only the size is sent, since the host supplies the buffer.
                            PutWord(b, static_cast<uint16_t>(host::OutBytes(spec.name, i)));
                            break;
                    }
                }
                break;
            }
            case RecordKind::Dump:
            case RecordKind::End: break;
        }
    }
    b.push_back(static_cast<uint8_t>(RecordKind::End));
    return b;
}

size_t OutBytesOf(const host::CallStep& call) {
    const EntrySpec& spec = EntryTable[call.slot];
    size_t n = 0;
    for (int i = 0; i < spec.paramCount; ++i)
        if (call.args[static_cast<size_t>(i)].kind == host::CallArg::Kind::Out)
            n += static_cast<size_t>(host::OutBytes(spec.name, i));
    return n;
}

// A load's result takes 1 + 2 + 10 + 2 + 36 = 51 bytes, and a call without out values or readback
// takes 43. One wrong size would shift everything after it, so the kind byte is checked at each
// record and the total length at the end.
std::vector<RecordResult> DecodeResults(const std::vector<Record>& records, const std::vector<uint8_t>& bytes) {
    size_t at = 0;
    const auto take = [&](size_t n) {
        // The position never passes the end, so this subtraction cannot wrap. The pointer returned
        // leads into the input itself, so its bytes are copied into the result.
        if (bytes.size() - at < n) throw std::runtime_error("RESULTS.BIN ends early");
        const uint8_t* p = bytes.data() + at;
        at += n;
        return p;
    };
    const auto word = [&] {
        const uint8_t* p = take(2);
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    };
    std::vector<RecordResult> results;
    for (const Record& r : records) {
        // Adapter and dump records leave nothing in the results, so they must not consume any
        // bytes.
        if (r.kind != RecordKind::Load && r.kind != RecordKind::Call) continue;
        RecordResult res;
        res.kind = static_cast<RecordKind>(*take(1));
        if (res.kind != r.kind) throw std::runtime_error("RESULTS.BIN does not follow the call file at " + Describe(r));
        res.ax = word();
        if (r.kind == RecordKind::Load) {
            const uint8_t* p = take(10);
            res.out.assign(p, p + 10);
        } else {
            res.dx = word();
            const size_t n = OutBytesOf(r.call);
            const uint8_t* p = take(n);
            res.out.assign(p, p + n);
            if (r.flags & kReadbackFlag) {
                // A 0 here means that the call wrote no pointer, and no image follows.
                res.readback = *take(1) != 0;
                if (res.readback) {
                    const uint8_t* image = take(kReadbackBytes);
                    res.readbackBytes.assign(image, image + kReadbackBytes);
                }
            }
        }
        res.faults = word();
        for (uint32_t& c : res.counts) {
            const uint8_t* p = take(4);
            // Each byte is widened to unsigned 32 bits first; as a signed int, a top byte of 80h
            // or more would not fit after the shift by 24.
            c = uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
        }
        results.push_back(std::move(res));
    }
    if (at != bytes.size()) throw std::runtime_error("RESULTS.BIN holds more than the call file asked for");
    return results;
}

// A record without a file gets no location prefix, only its name.
std::string Describe(const Record& r) {
    std::string where = r.where.file ? r.where.text() + " " : std::string();
    switch (r.kind) {
        case RecordKind::Load: return where + "LoadEntry";
        case RecordKind::Call: return where + EntryTable[r.call.slot].name;
        case RecordKind::Adapter: return where + "@adapter";
        case RecordKind::Dump: return where + "(video dump)";
        case RecordKind::End: break;
    }
    return where + "(end)";
}

}  // namespace vegadrv::dos
