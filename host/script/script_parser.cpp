/*
 * Turns script text into a list of steps, noting one error for a bad line and going on to the
 * next. ParseScript looks for faults of the whole file, then cuts the text into lines, lexes each
 * into a reused LexResult and hands it to ParseDirective when the first word starts with '@',
 * otherwise to ParseCall. Both report through a Line, and their step is kept only if that Line is
 * still ok, so helpers may return a placeholder 0 or empty data after a failure. CheckRun looks
 * across all the parsed scripts afterwards.
 */
#include "host/script/script_parser.hpp"

#include <optional>
#include <unordered_map>

#include "entries/entry_table.hpp"
#include "host/session/entry_vocabulary.hpp"
#include "host/session/entry_data_forms.hpp"
#include "host/session/host_session.hpp"
#include "host/script/quoted_text.hpp"
#include "host/session/nearest_name.hpp"
#include "host/script/script_lexer.hpp"
#include "host/script/wide_text.hpp"
#include "machine/vega_adapter.hpp"

namespace vegadrv::host {

namespace {

// The line being parsed and its first error. Parsing goes on after an error
// only as far as it must to return, and nothing is thrown: a file of
// millions of bad lines costs no more than one of good ones.
struct Line {
    bool quiet = false;  // past the errors that are reported: no suggestions, which cost the most
    std::string error;
    // Keeps the first message and drops later ones. The false it returns converts to 0, so a
    // function that yields a number can return it directly; one that yields an optional follows it
    // with a comma and std::nullopt.
    bool fail(std::string message) {
        if (error.empty()) error = std::move(message);
        return false;
    }
    bool ok() const { return error.empty(); }
};

// Both bounds are inclusive.
struct Range {
    int64_t min, max;
};
// Takes a 16-bit value written signed or unsigned: -1 and 65535 both pass, and WordBits turns both
// into 0xFFFF.
constexpr Range kWordRange{-32768, 65535};
// The same for eight bits: -1 and 255 both end as 0xFF once ParseCall has masked the word.
constexpr Range kByteRange{-128, 255};
constexpr Range kUnsignedWord{0, 65535};

// Built on first use. The list serves the suggestion for an unknown entry; lookups go through
// SlotNamed.
const std::vector<std::string_view>& EntryNames() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> v;
        for (int k = 0; k < image::kEntryCount; ++k) v.push_back(EntryTable[k].name);
        return v;
    }();
    return names;
}

// Gives the tail of an error message, or nothing when no name is near or the line is quiet. It is
// a template because it gets a vector of entry names from one caller and the fixed array of
// directives from another.
template <class Names> std::string Suggestion(const Line& line, std::string_view name, const Names& names) {
    if (line.quiet) return {};
    const std::string_view nearest = NearestName(name, names);
    return nearest.empty() ? std::string() : "; did you mean '" + std::string(nearest) + "'?";
}

// What a message names: a directive's value, or parameter N of an entry. The
// text is made only for a message, since a call's parameters are read
// millions of times and fail seldom.
struct What {
    What(const char* text) : literal(text) {}  // NOLINT: a directive's words
    // The entry name is only viewed, so it must outlive this object. param counts from 0, and
    // text() shows it from 1.
    What(size_t param, std::string_view entry) : index(param), entryName(entry) {}
    std::string text() const {
        return literal ? std::string(literal) : "parameter " + std::to_string(index + 1) + " of " + std::string(entryName);
    }
    // Null selects the other form, in which text() uses index and entryName.
    const char* literal = nullptr;
    size_t index = 0;
    std::string_view entryName;
};

// Returns 0 after a failure, so the caller must test line.ok() before using the value. The range
// is tested on the 64-bit number, before anything is cut to 16 bits: 65536 is refused and does not
// turn into 0.
int64_t NumberText(Line& line, std::string_view text, Range range, const What& what) {
    const std::optional<int64_t> v = ParseNumber(text);
    if (!v) return line.fail(what.text() + ": " + Quoted(text) + " is not a number");
    if (*v < range.min || *v > range.max)
        return line.fail(what.text() + ": " + Escaped(text.substr(0, kQuotedCharacters)) + " is out of range (" +
                         std::to_string(range.min) + " to " + std::to_string(range.max) + ")");
    return *v;
}

// Takes a bare word only, so a number in quotes is refused.
int64_t Number(Line& line, const Token& t, Range range, const What& what) {
    if (t.kind != Token::Kind::Bare) return line.fail(what.text() + " must be a number");
    return NumberText(line, t.text, range, what);
}

// Keeps the low 16 bits, which gives a negative number its two's complement: -2 becomes 0xFFFE.
uint16_t WordBits(int64_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

// A written parameter: one token, or a run of pairs.
struct Arg {
    // Points into the lexed tokens, so an Arg is good only until the next line is lexed into the
    // same vector.
    const Token* first;
    size_t count;
};

// Tokens grouped into written parameters, into `args`.
void GroupArgs(const std::vector<Token>& tokens, size_t first, std::vector<Arg>& args) {
    // Drops the pointers into the previous line's tokens but keeps the capacity for reuse.
    args.clear();
    for (size_t i = first; i < tokens.size(); ++i) {
        const bool pair = tokens[i].kind == Token::Kind::Pair;
        // A pair joins the run before it, and any other token ends that run: 5 (1,2) (3,4) 7 gives
        // three arguments with counts 1, 2 and 1.
        if (pair && !args.empty() && args.back().first->kind == Token::Kind::Pair)
            ++args.back().count;
        else
            args.push_back(Arg{&tokens[i], 1});
    }
}

// The entry names, found by name at the cost of a hash.
int SlotNamed(std::string_view name) {
    static const std::unordered_map<std::string_view, int> slots = [] {
        std::unordered_map<std::string_view, int> m;
        // The keys view the table's own names. If a name came twice, emplace would keep the lower
        // slot.
        for (int k = 0; k < image::kEntryCount; ++k) m.emplace(EntryTable[k].name, k);
        return m;
    }();
    const auto it = slots.find(name);
    // -1 stands for an unknown name; ParseCall tests for it before indexing a table.
    return it == slots.end() ? -1 : it->second;
}

// What the parser needs of each entry's parameters, worked out once.
struct SlotForms {
    // Indexed by the entry's parameter position, out pointers included, so it does not line up
    // with the written arguments after an Out.
    FarForm forms[kMaxEntryParams];
    size_t written;  // the parameters a script writes: all but the out pointers
};
const SlotForms& FormsOf(int slot) {
    static const std::vector<SlotForms> all = [] {
        std::vector<SlotForms> v(image::kEntryCount);
        for (int k = 0; k < image::kEntryCount; ++k) {
            v[static_cast<size_t>(k)].written = 0;
            for (int i = 0; i < EntryTable[k].paramCount; ++i) {
                // Only far pointers have a form. Other kinds get Bytes as a filler, which also
                // keeps the empty point list test in ParseCall from matching an entry whose last
                // parameter is a number.
                const FarForm f = EntryTable[k].params[i] == ParamKind::Far ? FarFormOf(EntryTable[k].name, i) : FarForm::Bytes;
                v[static_cast<size_t>(k)].forms[i] = f;
                // A number, an Out pointer and a data pointer count as 2 written parameters.
                if (EntryTable[k].params[i] != ParamKind::Far || f != FarForm::Out) ++v[static_cast<size_t>(k)].written;
            }
        }
        return v;
    }();
    return all[static_cast<size_t>(slot)];
}

// Must agree with what FarData accepts for each form, since FarData puts this text into its error.
const char* FormText(FarForm form) {
    switch (form) {
        case FarForm::NulString:
        case FarForm::PrefixedString: return "a string or bytes in brackets";
        case FarForm::PointPairs: return "(X,Y) pairs or bytes in brackets";
        default: return "bytes in brackets";
    }
}

// Makes the bytes for one far pointer from the token's kind and the parameter's form; a
// combination that no case takes falls through to the error at the end.
std::vector<uint8_t> FarData(Line& line, const Arg& arg, FarForm form, const What& what) {
    const Token& t = *arg.first;
    // Bracketed bytes suit every form and pass unchanged: neither a NUL nor a length byte is
    // added, so the script has to write those itself.
    if (t.kind == Token::Kind::Bytes) return t.bytes;
    if (t.kind == Token::Kind::String && form == FarForm::NulString) {
        std::vector<uint8_t> bytes = t.bytes;
        // The string "AB" becomes 41 42 00.
        bytes.push_back(0);
        return bytes;
    }
    if (t.kind == Token::Kind::String && form == FarForm::PrefixedString) {
        // The length is stored in a single byte, where 256 would wrap to 0.
        if (t.bytes.size() > 255) {
            line.fail(what.text() + ": a length-prefixed string holds at most 255 characters, this one has " +
                      std::to_string(t.bytes.size()));
            return {};
        }
        // Braces around one value make a vector holding that value, not one of that size. The
        // string "AB" becomes 02 41 42.
        std::vector<uint8_t> bytes{static_cast<uint8_t>(t.bytes.size())};
        bytes.insert(bytes.end(), t.bytes.begin(), t.bytes.end());
        return bytes;
    }
    if (t.kind == Token::Kind::Pair && form == FarForm::PointPairs) {
        std::vector<uint8_t> bytes;
        bytes.reserve(4 * arg.count);
        // GroupArgs joins only neighbouring tokens, so stepping the pointer count times stays
        // within the run.
        for (const Token* p = arg.first; p != arg.first + arg.count; ++p) {
            for (const std::string* w : {&p->pairX, &p->pairY}) {
                // X goes before Y, each low byte first: (1,-2) becomes 01 00 FE FF. A bad number
                // puts zeros here, and ParseCall drops the call.
                const uint16_t v = WordBits(NumberText(line, *w, kWordRange, what));
                bytes.push_back(static_cast<uint8_t>(v));
                bytes.push_back(static_cast<uint8_t>(v >> 8));
            }
        }
        return bytes;
    }
    line.fail(what.text() + " must be " + FormText(form));
    return {};
}

// Matches written arguments to the entry's parameters. i runs over all parameters and next over
// the written ones; they part at each Out pointer, which takes no argument.
std::optional<CallStep> ParseCall(Line& line, const std::vector<Token>& tokens, std::vector<Arg>& args) {
    const std::string& name = tokens[0].text;
    const int slot = SlotNamed(name);
    if (slot < 0) {
        if (name == "LoadEntry") return line.fail("LoadEntry is called by the @load directive"), std::nullopt;
        return line.fail("unknown entry " + Quoted(name) + Suggestion(line, name, EntryNames())), std::nullopt;
    }
    const EntrySpec& spec = EntryTable[slot];
    const SlotForms& forms = FormsOf(slot);
    const size_t written = forms.written;

    GroupArgs(tokens, 1, args);
    // A point list of no pairs is written as its count alone.
    const bool emptyPointList =
        written > 0 && args.size() == written - 1 && forms.forms[spec.paramCount - 1] == FarForm::PointPairs;
    // From here on args holds either all written parameters or all but a last point list. The
    // indexing in the loop depends on this.
    if (args.size() != written && !emptyPointList)
        return line.fail(WrongCountText(slot, args.size())), std::nullopt;

    CallStep call{slot, {}};
    // One CallArg for each parameter, Out pointers included, so positions match spec.params.
    call.args.resize(spec.paramCount);
    size_t next = 0;
    size_t dataBytes = 0;
    for (int i = 0; i < spec.paramCount; ++i) {
        CallArg& a = call.args[static_cast<size_t>(i)];
        // Numbered by next, not i, so that a message counts as the script does: with an Out at i =
        // 1, the parameter at i = 2 is reported as parameter 2.
        const What what(next, name);
        if (spec.params[i] == ParamKind::Far) {
            const FarForm form = forms.forms[i];
            if (form == FarForm::Out) {
                a.kind = CallArg::Kind::Out;
                continue;
            }
            a.kind = CallArg::Kind::Data;
            // Only the empty point list fails this test, and its data is left as it was created.
            if (next < args.size()) a.data = FarData(line, args[next++], form, what);
            // Each data argument counts one byte more than it holds: two of 10 and 4 bytes add up
            // to 16.
            dataBytes += a.data.size() + 1;
        } else {
            // Refuses a run of several pairs; a single pair has count 1 and is refused by Number.
            // args[next] exists because only a point list in last place can be absent.
            if (args[next].count != 1) return line.fail(what.text() + " must be a number"), std::nullopt;
            const Range range = spec.params[i] == ParamKind::Byte ? kByteRange : kWordRange;
            a.word = WordBits(Number(line, *args[next++].first, range, what));
            // Clears the high byte that a negative number leaves set: -1 is 0xFFFF before this and
            // 0x00FF after it.
            if (spec.params[i] == ParamKind::Byte) a.word &= 0xFF;
        }
        if (!line.ok()) return std::nullopt;
    }
    if (dataBytes > kMaxCallData)
        return line.fail(name + " hands over " + std::to_string(dataBytes) + " bytes; a call takes at most " +
                         std::to_string(kMaxCallData)),
               std::nullopt;
    return call;
}

// count leaves out the directive itself, hence the + 1.
bool ExpectCount(Line& line, const std::vector<Token>& tokens, size_t count, const std::string& usage) {
    return tokens.size() == count + 1 || line.fail("usage: " + usage);
}

// max is the last permitted value, not a size.
int Coordinate(Line& line, const Token& t, int max, const char* what) {
    return static_cast<int>(Number(line, t, Range{0, max}, what));
}

// Read only for suggestions. A new directive needs its branch in ParseDirective and a place here,
// or its misspellings will not lead to it.
constexpr std::string_view kDirectives[] = {"@load",         "@dos-largest",  "@adapter",    "@set-pixels",
                                            "@print-pixels", "@print-state",  "@print-stats", "@reset-stats",
                                            "@trace",        "@print-memory", "@print-video", "@png"};

// Up to four hexadecimal digits, as far pointers are printed (9BFF, 0000).
std::optional<uint16_t> HexWord(std::string_view w) {
    // Four digits fill 16 bits exactly, so the shifts below lose nothing. The empty test refuses
    // an address with nothing on one side of the colon.
    if (w.empty() || w.size() > 4) return std::nullopt;
    uint16_t v = 0;
    for (const char c : w) {
        const int digit = c >= '0' && c <= '9' ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0) return std::nullopt;
        // For 1F, v is 0x1 after the first digit and 0x1 << 4 | 0xF = 0x1F after the second.
        v = static_cast<uint16_t>(v << 4 | digit);
    }
    return v;
}

// "HIGH:LOW" with both halves in hexadecimal.
std::optional<std::pair<uint16_t, uint16_t>> HexPair(const Token& t) {
    if (t.kind != Token::Kind::Bare) return std::nullopt;
    // Splits at the first colon; a second one lands in the low half, where HexWord refuses it.
    const size_t colon = t.text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const auto high = HexWord(std::string_view(t.text).substr(0, colon));
    const auto low = HexWord(std::string_view(t.text).substr(colon + 1));
    if (!high || !low) return std::nullopt;
    return std::pair{*high, *low};
}

std::optional<StepAction> ParsePrintMemory(Line& line, const std::vector<Token>& tokens, bool video) {
    const std::string usage = video ? "@print-video BANK:OFFSET COUNT" : "@print-memory SEGMENT:OFFSET COUNT";
    if (!ExpectCount(line, tokens, 2, usage)) return std::nullopt;
    const auto at = HexPair(tokens[1]);
    if (!at) return line.fail("usage: " + usage + " (hexadecimal, as in " + (video ? "1:8000" : "9BFF:0000") + ")"), std::nullopt;
    // A bad count comes back as 0 and is caught by the ok() test before it is used.
    const uint32_t count = static_cast<uint32_t>(Number(line, tokens[2], Range{1, 0x10000}, "the byte count"));
    if (!line.ok()) return std::nullopt;
    if (video) {
        if (at->first > 1) return line.fail("@print-video: the adapter has banks 0 and 1"), std::nullopt;
        // The sum is 32 bits wide and cannot wrap: offset 8000 with 0x8000 bytes gives 0x10000 and
        // passes, one byte more fails. printVideo relies on this for its 16-bit offsets.
        if (at->second + count > 0x10000) return line.fail("@print-video: the bytes run past the end of the bank"), std::nullopt;
        return PrintVideoStep{static_cast<uint8_t>(at->first), at->second, count};
    }
    // FarPtr takes the offset first, whereas HexPair returns the segment first.
    const FarPtr start{at->second, at->first};
    // Every byte is tested, since a range can start below the window and run into it: 9FFF:0000 is
    // linear 9FFF0, so its byte 16 lies at A0000. i stays within 0xFFFF, so the cast keeps its
    // value.
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t linear = (start + static_cast<uint16_t>(i)).linear();
        if (linear >= 0xA0000 && linear <= 0xAFFFF)
            return line.fail("@print-memory: A000:0000-FFFF is the adapter's window; use @print-video"), std::nullopt;
    }
    return PrintMemoryStep{start, count};
}

// Some branches return a step although a number in it failed and reads as 0; ParseScript tests the
// Line again and drops such a step.
std::optional<StepAction> ParseDirective(Line& line, const std::vector<Token>& tokens) {
    const std::string& name = tokens[0].text;
    if (name == "@load") {
        if (tokens.size() > 2) return line.fail("usage: @load [SIGNATURE]"), std::nullopt;
        const uint16_t signature =
            tokens.size() == 2 ? WordBits(Number(line, tokens[1], kWordRange, "the signature")) : uint16_t{0xA55B};
        return LoadStep{signature};
    }
    if (name == "@dos-largest") {
        if (!ExpectCount(line, tokens, 1, "@dos-largest PARAGRAPHS")) return std::nullopt;
        return DosLargestStep{WordBits(Number(line, tokens[1], kUnsignedWord, "the paragraph count"))};
    }
    if (name == "@adapter") {
        const bool one = tokens.size() == 2 && tokens[1].kind == Token::Kind::Bare;
        if (one && tokens[1].text == "absent") return AdapterStep{false};
        if (one && tokens[1].text == "present") return AdapterStep{true};
        return line.fail("usage: @adapter absent|present"), std::nullopt;
    }
    if (name == "@trace") {
        const bool one = tokens.size() == 2 && tokens[1].kind == Token::Kind::Bare;
        if (one && tokens[1].text == "off") return TraceStep{false};
        if (one && tokens[1].text == "on") return TraceStep{true};
        return line.fail("usage: @trace off|on"), std::nullopt;
    }
    if (name == "@set-pixels" || name == "@print-pixels") {
        const bool set = name == "@set-pixels";
        if (!ExpectCount(line, tokens, set ? 5 : 4, name + " X0 Y0 X1 Y1" + (set ? " VALUE" : ""))) return std::nullopt;
        constexpr int maxX = machine::VegaAdapter::kWidth - 1, maxY = machine::VegaAdapter::kHeight - 1;
        // All four are read before the one test. As the Line keeps its first error, X0 is the one
        // named when several are wrong.
        const int x0 = Coordinate(line, tokens[1], maxX, "X0"), y0 = Coordinate(line, tokens[2], maxY, "Y0");
        const int x1 = Coordinate(line, tokens[3], maxX, "X1"), y1 = Coordinate(line, tokens[4], maxY, "Y1");
        if (!line.ok()) return std::nullopt;
        // Equal corners pass and mean a single row, column or pixel.
        if (x0 > x1 || y0 > y1)
            return line.fail(name + ": X0 Y0 is the top-left corner, X1 Y1 the bottom-right"), std::nullopt;
        if (!set) return PrintPixelsStep{x0, y0, x1, y1};
        return SetPixelsStep{x0, y0, x1, y1, static_cast<uint8_t>(Number(line, tokens[5], Range{0, 15}, "the pixel value"))};
    }
    if (name == "@png") {
        const bool one = tokens.size() == 2 && (tokens[1].kind == Token::Kind::Bare || tokens[1].kind == Token::Kind::String);
        if (!one) return line.fail("usage: @png FILE (a name, or a string \"...\" for one with spaces)"), std::nullopt;
        const std::string path = tokens[1].kind == Token::Kind::Bare
                                     ? tokens[1].text
                                     : std::string(tokens[1].bytes.begin(), tokens[1].bytes.end());
        // A quoted name can be empty, and a function that takes a C string would stop at a NUL.
        if (path.empty() || path.find('\0') != std::string::npos) return line.fail("@png needs a file name"), std::nullopt;
        if (path[0] == '-')
            return line.fail("@png needs a file name, not " + Quoted(path) + " (write ./" + Escaped(path) +
                             " for a file of that name)"),
                   std::nullopt;
        return PngStep{path};
    }
    if (name == "@print-memory" || name == "@print-video") return ParsePrintMemory(line, tokens, name == "@print-video");
    if (name == "@print-state" || name == "@print-stats" || name == "@reset-stats") {
        if (!ExpectCount(line, tokens, 0, name)) return std::nullopt;
        if (name == "@print-state") return PrintStateStep{};
        if (name == "@print-stats") return PrintStatsStep{};
        return ResetStatsStep{};
    }
    return line.fail("unknown directive " + Quoted(name) + Suggestion(line, name, kDirectives)), std::nullopt;
}

// Whole-file faults that would otherwise show as a puzzling error on every
// line: text in UTF-16 or UTF-32, or old Mac line ends (CR alone), which make the whole
// file one line.
std::string FileFault(std::string_view text) {
    // Comes first because Latin text in UTF-16 is full of NULs and would otherwise get the vaguer
    // message below.
    if (std::string fault = WideTextFault(text); !fault.empty()) return fault;
    // A NUL never belongs to a script; a picture or a program always holds some.
    if (const size_t nul = text.substr(0, 8192).find('\0'); nul != std::string_view::npos) {
        // A PNG gets this far because the chunk length after its 8-byte signature begins with
        // NULs.
        if (text.starts_with("\x89PNG")) return "the file is a PNG picture, not a script";
        return "the file is not text (it holds a NUL byte at offset " + std::to_string(nul) + "); a script is UTF-8 text";
    }
    const size_t cr = text.find('\r');
    // A lone CR at the very end passes, since the file is then a single line anyway.
    if (text.find('\n') == std::string_view::npos && cr != std::string_view::npos && cr + 1 < text.size())
        return "the file ends its lines with CR alone; save it with LF or CR LF line ends";
    return {};
}

}  // namespace

// All errors of one result come from one file, so the last one kept can supply the name.
std::string ParseResult::unreportedText() const {
    const std::string file = errors.empty() ? std::string("script") : *errors.back().where.file;
    return file + ": " + std::to_string(unreported) + " more line" + (unreported == 1 ? " has" : "s have") +
           " errors";
}

// Follows the steps across script borders, so a call in the next script serves a @dos-largest at
// the end of this one. A second @dos-largest replaces the first, so at most one error comes back,
// for the later line.
std::vector<ParseError> CheckRun(const std::vector<Script>& scripts) {
    std::optional<SourceLine> pending;
    for (const Script& script : scripts)
        for (const Step& s : script.steps) {
            if (std::holds_alternative<DosLargestStep>(s.action)) pending = s.where;
            if (std::holds_alternative<CallStep>(s.action) || std::holds_alternative<LoadStep>(s.action)) pending.reset();
        }
    if (!pending) return {};
    return {ParseError{*pending, "@dos-largest has no call or @load after it, so it would have no effect"}};
}

ParseResult ParseScript(std::string_view text, const std::string& fileName) {
    ParseResult result;
    // One name shared by every SourceLine made here, which stays alive as long as a step or an
    // error refers to it.
    const auto file = std::make_shared<const std::string>(fileName);
    int lineNumber = 0;
    auto addError = [&](ParseError e) {
        if (result.errors.size() < kMaxReportedErrors)
            result.errors.push_back(std::move(e));
        else
            ++result.unreported;
    };
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is
    // not part of the first line.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    size_t at = text.substr(0, kByteOrderMark.size()) == kByteOrderMark ? kByteOrderMark.size() : 0;
    if (const std::string fault = FileFault(text); !fault.empty()) {
        addError(ParseError{SourceLine{file, 1}, fault});
        return result;
    }
    LexResult lexed;  // one for every line, and the grouped parameters too
    std::vector<Arg> args;
    // With <=, the text after the last LF gets its turn even when empty. When no LF is left, end
    // is text.size() and at moves one past it, which ends the loop.
    while (at <= text.size()) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const SourceLine where{file, lineNumber};
        LexLineInto(line, lexed);
        if (!lexed.error.empty()) {
            addError(ParseError{where, lexed.error});
            continue;
        }
        if (lexed.tokens.empty()) continue;
        const Token& first = lexed.tokens.front();
        Line parsed;
        // Once the list is full, addError only counts, so the cost of a suggestion would be
        // wasted.
        parsed.quiet = result.errors.size() >= kMaxReportedErrors;
        if (first.kind != Token::Kind::Bare) {
            parsed.fail("a line begins with an entry name or a directive");
        } else if (first.text[0] == '@') {
            // Both tests count: a directive can return a step and still have failed on one of its
            // numbers.
            if (std::optional<StepAction> a = ParseDirective(parsed, lexed.tokens); a && parsed.ok())
                result.script.steps.push_back(Step{where, std::move(*a)});
        } else if (std::optional<CallStep> c = ParseCall(parsed, lexed.tokens, args); c && parsed.ok()) {
            result.script.steps.push_back(Step{where, std::move(*c)});
        }
        if (!parsed.ok()) addError(ParseError{where, std::move(parsed.error)});
    }
    result.script.steps.shrinkToFit();
    return result;
}

}  // namespace vegadrv::host
