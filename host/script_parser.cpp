/*
 * Turns script text into an ordered list of steps without running any of them. Each line is lexed
 * on its own, and its first token decides whether the rest is checked as a directive or as a call
 * of an entry. A fault inside a line is thrown as LineError and caught in the loop of ParseScript,
 * which notes it with its source line and goes on, so one pass can report faults from many lines.
 * Good lines become steps that carry their source line, for errors that show only when they run.
 */
#include "host/script_parser.hpp"

#include <optional>

#include "entries/entry_table.hpp"
#include "host/entry_data_forms.hpp"
#include "host/host_session.hpp"
#include "host/script_lexer.hpp"
#include "machine/vega_adapter.hpp"

namespace vegadrv::host {

namespace {

struct LineError {
    std::string message;
};

struct Range {
    int64_t min, max;
};
// Takes signed and unsigned spellings of the same 16 bits: -1 and 65535 both end up as 0xFFFF once
// WordBits has cut them.
constexpr Range kWordRange{-32768, 65535};
constexpr Range kByteRange{-128, 255};
constexpr Range kUnsignedWord{0, 65535};

std::string Ordinal(size_t i) { return "parameter " + std::to_string(i + 1); }

// The one gate for numbers: strings, pairs and bracketed bytes are refused by their kind before
// the text is parsed. What comes back lies within `range`, so callers can narrow it without losing
// anything.
int64_t Number(const Token& t, Range range, const std::string& what) {
    if (t.kind != Token::Kind::Bare) throw LineError{what + " must be a number"};
    const std::optional<int64_t> v = ParseNumber(t.text);
    if (!v) throw LineError{what + ": '" + t.text + "' is not a number"};
    if (*v < range.min || *v > range.max)
        throw LineError{what + ": " + t.text + " is out of range (" + std::to_string(range.min) + " to " +
                        std::to_string(range.max) + ")"};
    return *v;
}

// Keeps the two's complement bits, so -2 becomes 0xFFFE.
uint16_t WordBits(int64_t v) { return static_cast<uint16_t>(v & 0xFFFF); }

// Tokens grouped into written parameters: a run of pairs is one parameter.
std::vector<std::vector<const Token*>> GroupArgs(const std::vector<Token>& tokens, size_t first) {
    // Groups hold pointers into `tokens`, which must outlive them, and no group is empty, so
    // front() may be used on each. With first = 1, the tokens NAME 2 (1,2) (3,4) give two groups:
    // the 2, and both pairs together.
    std::vector<std::vector<const Token*>> args;
    for (size_t i = first; i < tokens.size(); ++i) {
        const bool pair = tokens[i].kind == Token::Kind::Pair;
        if (pair && !args.empty() && args.back().front()->kind == Token::Kind::Pair)
            args.back().push_back(&tokens[i]);
        else
            args.push_back({&tokens[i]});
    }
    return args;
}

const char* FormText(FarForm form) {
    switch (form) {
        case FarForm::NulString:
        case FarForm::PrefixedString: return "a string or bytes in brackets";
        case FarForm::PointPairs: return "(X,Y) pairs or bytes in brackets";
        default: return "bytes in brackets";
    }
}

// Builds the exact bytes a far parameter points at. Only strings and pairs are converted, and only
// where `form` calls for them.
std::vector<uint8_t> FarData(const std::vector<const Token*>& arg, FarForm form, const std::string& what) {
    const Token& t = *arg.front();
    // Bytes in brackets are taken for any form and passed as written: no NUL is added and no
    // length is put in front.
    if (t.kind == Token::Kind::Bytes) return t.bytes;
    if (t.kind == Token::Kind::String && form == FarForm::NulString) {
        std::vector<uint8_t> bytes = t.bytes;
        bytes.push_back(0);
        return bytes;
    }
    if (t.kind == Token::Kind::String && form == FarForm::PrefixedString) {
        // The length goes into a single byte ahead of the characters, so a longer string would
        // have its length cut.
        if (t.bytes.size() > 255)
            throw LineError{what + ": a length-prefixed string holds at most 255 characters, this one has " +
                            std::to_string(t.bytes.size())};
        std::vector<uint8_t> bytes{static_cast<uint8_t>(t.bytes.size())};
        bytes.insert(bytes.end(), t.bytes.begin(), t.bytes.end());
        return bytes;
    }
    // Each pair becomes four bytes, X before Y, low byte first: (1,-2) gives 01 00 FE FF.
    if (t.kind == Token::Kind::Pair && form == FarForm::PointPairs) {
        std::vector<uint8_t> bytes;
        for (const Token* p : arg) {
            for (const std::string* w : {&p->pairX, &p->pairY}) {
                // Each half of a pair is only text, so it is wrapped in a token to pass through
                // the same checks as a plain number.
                const Token number{Token::Kind::Bare, *w, {}, {}, {}};
                const uint16_t v = WordBits(Number(number, kWordRange, what));
                bytes.push_back(static_cast<uint8_t>(v));
                bytes.push_back(static_cast<uint8_t>(v >> 8));
            }
        }
        return bytes;
    }
    throw LineError{what + " must be " + FormText(form)};
}

CallStep ParseCall(const std::vector<Token>& tokens) {
    const std::string& name = tokens[0].text;
    const int slot = SlotOf(name);
    if (slot < 0) {
        if (name == "LoadEntry") throw LineError{"LoadEntry is called by the @load directive"};
        throw LineError{"unknown entry '" + name + "'"};
    }
    const EntrySpec& spec = EntryTable[slot];
    // Counts the parameters the script has to write. Out-parameters are left out, since the runner
    // supplies their memory.
    size_t written = 0;
    for (int i = 0; i < spec.paramCount; ++i)
        if (spec.params[i] != ParamKind::Far || FarFormOf(name, i) != FarForm::Out) ++written;

    const auto args = GroupArgs(tokens, 1);
    // A point list of no pairs is written as its count alone.
    const bool emptyPointList = written > 0 && args.size() == written - 1 &&
                                FarFormOf(name, spec.paramCount - 1) == FarForm::PointPairs;
    // The list may be missing only as the last declared parameter, so the groups before it still
    // line up with their parameters.
    if (args.size() != written && !emptyPointList)
        throw LineError{name + " takes " + std::to_string(written) + " parameter" + (written == 1 ? "" : "s") +
                        ", got " + std::to_string(args.size())};

    CallStep call{slot, {}};
    // `i` walks the declared parameters and `next` the written ones. They drift apart at each
    // out-parameter, and error messages count by `next`, which is what the script's writer sees.
    size_t next = 0;
    size_t dataBytes = 0;
    for (int i = 0; i < spec.paramCount; ++i) {
        CallArg a;
        const std::string what = Ordinal(next) + " of " + name;
        if (spec.params[i] == ParamKind::Far) {
            const FarForm form = FarFormOf(name, i);
            if (form == FarForm::Out) {
                a.kind = CallArg::Kind::Out;
                call.args.push_back(std::move(a));
                continue;
            }
            a.kind = CallArg::Kind::Data;
            // With no group left this is the empty point list, and its data stays empty.
            if (next < args.size()) a.data = FarData(args[next++], form, what);
            // The extra byte allows for the padding of odd-sized data when it is placed: 3 bytes
            // count as 4.
            dataBytes += a.data.size() + 1;
        } else {
            // Only a run of pairs makes a group of more than one token. A single pair gets past
            // this test and is refused by Number.
            if (args[next].size() != 1) throw LineError{what + " must be a number"};
            const Range range = spec.params[i] == ParamKind::Byte ? kByteRange : kWordRange;
            a.word = WordBits(Number(*args[next++].front(), range, what));
            // A negative byte still has its high bits set here: -1 is 0xFFFF and must be passed as
            // 0x00FF.
            if (spec.params[i] == ParamKind::Byte) a.word &= 0xFF;
        }
        call.args.push_back(std::move(a));
    }
    if (dataBytes > kMaxCallData)
        throw LineError{name + " hands over " + std::to_string(dataBytes) + " bytes; a call takes at most " +
                        std::to_string(kMaxCallData)};
    return call;
}

// `count` leaves out the directive's own name, hence the + 1.
void ExpectCount(const std::vector<Token>& tokens, size_t count, const std::string& usage) {
    if (tokens.size() != count + 1) throw LineError{"usage: " + usage};
}

int Coordinate(const Token& t, int max, const std::string& what) {
    return static_cast<int>(Number(t, Range{0, max}, what));
}

StepAction ParseDirective(const std::vector<Token>& tokens) {
    const std::string& name = tokens[0].text;
    if (name == "@load") {
        if (tokens.size() > 2) throw LineError{"usage: @load [SIGNATURE]"};
        // The signature is optional, so one or two tokens are accepted and ExpectCount, which
        // wants an exact number, is not used.
        return LoadStep{tokens.size() == 2 ? WordBits(Number(tokens[1], kWordRange, "the signature")) : uint16_t{0xA55B}};
    }
    if (name == "@dos-largest") {
        ExpectCount(tokens, 1, "@dos-largest PARAGRAPHS");
        // Negative counts are refused rather than wrapped, as -1 would otherwise ask for 65535
        // paragraphs.
        return DosLargestStep{WordBits(Number(tokens[1], kUnsignedWord, "the paragraph count"))};
    }
    if (name == "@adapter") {
        ExpectCount(tokens, 1, "@adapter absent|present");
        if (tokens[1].kind == Token::Kind::Bare && tokens[1].text == "absent") return AdapterStep{false};
        if (tokens[1].kind == Token::Kind::Bare && tokens[1].text == "present") return AdapterStep{true};
        throw LineError{"usage: @adapter absent|present"};
    }
    if (name == "@set-pixels" || name == "@print-pixels") {
        const bool set = name == "@set-pixels";
        ExpectCount(tokens, set ? 5 : 4, name + " X0 Y0 X1 Y1" + (set ? " VALUE" : ""));
        // Both corners belong to the rectangle, so the highest coordinate is one less than the
        // size.
        constexpr int maxX = machine::VegaAdapter::kWidth - 1, maxY = machine::VegaAdapter::kHeight - 1;
        const int x0 = Coordinate(tokens[1], maxX, "X0"), y0 = Coordinate(tokens[2], maxY, "Y0");
        const int x1 = Coordinate(tokens[3], maxX, "X1"), y1 = Coordinate(tokens[4], maxY, "Y1");
        // Equal corners are allowed and name a single pixel. Later loops count upwards from X0 and
        // Y0, so swapped corners would silently cover nothing.
        if (x0 > x1 || y0 > y1) throw LineError{name + ": X0 Y0 is the top-left corner, X1 Y1 the bottom-right"};
        if (!set) return PrintPixelsStep{x0, y0, x1, y1};
        return SetPixelsStep{x0, y0, x1, y1, static_cast<uint8_t>(Number(tokens[5], Range{0, 15}, "the pixel value"))};
    }
    if (name == "@print-state" || name == "@print-stats" || name == "@reset-stats") {
        ExpectCount(tokens, 0, name);
        if (name == "@print-state") return PrintStateStep{};
        if (name == "@print-stats") return PrintStatsStep{};
        return ResetStatsStep{};
    }
    throw LineError{"unknown directive '" + name + "'"};
}

}  // namespace

std::string ParseResult::unreportedText() const {
    // The file name is borrowed from the last error kept, as the result has no name of its own.
    const std::string file = errors.empty() ? std::string("script") : *errors.back().where.file;
    return file + ": " + std::to_string(unreported) + " more line" + (unreported == 1 ? " has" : "s have") +
           " errors";
}

// Steps of good lines are collected even when other lines fail, so the caller must check for
// errors before running the script.
ParseResult ParseScript(std::string_view text, const std::string& fileName) {
    ParseResult result;
    const auto file = std::make_shared<const std::string>(fileName);
    int lineNumber = 0;
    // Past the limit errors are only counted, which keeps a file that is wrong throughout from
    // flooding the report.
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
    // `at` may equal the size, which gives one last, empty line after a final newline. The step to
    // end + 1 then takes it past the size and ends the loop.
    while (at <= text.size()) {
        // Without a further newline find gives npos, and min turns that into the end of the text.
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        ++lineNumber;
        const SourceLine where{file, lineNumber};
        const LexResult lexed = LexLine(line);
        // The lexer returns its error instead of throwing it, so it is recorded here and the line
        // is not parsed further.
        if (!lexed.error.empty()) {
            addError(ParseError{where, lexed.error});
            continue;
        }
        // Lines without tokens make no step but have already been counted, so later line numbers
        // stay right.
        if (lexed.tokens.empty()) continue;
        const Token& first = lexed.tokens.front();
        try {
            if (first.kind != Token::Kind::Bare) throw LineError{"a line begins with an entry name or a directive"};
            if (first.text[0] == '@')
                result.script.steps.push_back(Step{where, ParseDirective(lexed.tokens)});
            else
                result.script.steps.push_back(Step{where, ParseCall(lexed.tokens)});
        } catch (const LineError& e) {
            addError(ParseError{where, e.message});
        }
    }
    return result;
}

}  // namespace vegadrv::host
