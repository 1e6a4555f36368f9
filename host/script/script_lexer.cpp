/*
 * Splits one script line into tokens: bare words, strings, byte lists and pairs. Lex looks at the
 * first character of each token and hands strings and bracketed groups to ReadString and
 * ReadGroup, which advance the shared index i and return an error text, empty on success. The
 * first error stops the line, and tokens found before it stay in the result, so callers must look
 * at error first. Bare words and pair members stay text here; ParseNumber turns such text into a
 * value. LexLineInto reuses one result across lines, LexLine makes a fresh one.
 */
#include "host/script/script_lexer.hpp"

#include "host/script/quoted_text.hpp"

namespace vegadrv::host {

namespace {

// Commas count as blanks, so "10,20" and "10 20" give the same tokens. Accepting '\r' lets lines
// with CRLF endings through.
bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\f' || c == '\v'; }
// These end a bare word even without a space before them, so 5(1,2) is a word and then a pair.
bool IsDelimiter(char c) {
    return IsSeparator(c) || c == '#' || c == '"' || c == '[' || c == ']' || c == '(' || c == ')';
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads words up to `close`, separated by spaces or commas. Returns the error:
// the line (or a comment) ends first, or something that is not a word sits
// inside, such as a string in brackets or a pair in a pair.
std::string ReadGroup(std::string_view line, size_t& i, char close, std::vector<std::string>& words) {
    // On entry i is at the opening character; on success it is just past the closing one.
    const char open = line[i];
    ++i;
    while (i < line.size()) {
        const char c = line[i];
        if (c == close) {
            ++i;
            return {};
        }
        if (IsSeparator(c)) {
            ++i;
            continue;
        }
        if (c == '#') break;
        if (IsDelimiter(c)) {
            if (open == '[') return std::string("'") + c + "' inside brackets: they hold bytes, as [00 FF]";
            return std::string("'") + c + "' inside a pair: it holds two numbers, as (X,Y)";
        }
        const size_t start = i;
        while (i < line.size() && !IsDelimiter(line[i])) ++i;
        // The character at start was no delimiter, so a word is never empty. Lex depends on that
        // when it reads w[0].
        words.emplace_back(line.substr(start, i - start));
    }
    return std::string("'") + open + "' is not closed by '" + close + "'";
}

// Inside quotes '#', commas and brackets are ordinary bytes. On entry i is at the opening quote,
// on success just past the closing one.
std::string ReadString(std::string_view line, size_t& i, std::vector<uint8_t>& out) {
    ++i;
    while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') return {};
        if (c != '\\') {
            out.push_back(static_cast<uint8_t>(c));
            continue;
        }
        // A backslash as the last character has nothing to escape, so the string counts as not
        // closed.
        if (i >= line.size()) break;
        const char e = line[i++];
        switch (e) {
            case '\\': out.push_back('\\'); break;
            case '"': out.push_back('"'); break;
            case 'n': out.push_back('\n'); break;
            case 'r': out.push_back('\r'); break;
            case 't': out.push_back('\t'); break;
            case 'x': {
                // Each digit is checked against the end of the line on its own, so a line ending
                // in \x4 gives the error and no read past the end. \x41 gives 4 * 16 + 1 = 65.
                const int hi = i < line.size() ? HexDigit(line[i]) : -1;
                const int lo = i + 1 < line.size() ? HexDigit(line[i + 1]) : -1;
                if (hi < 0 || lo < 0) return "\\x needs two hexadecimal digits";
                out.push_back(static_cast<uint8_t>(hi * 16 + lo));
                i += 2;
                break;
            }
            default: return "unknown escape \\" + Escaped(std::string_view(&e, 1)) + " in string";
        }
    }
    return "string is not closed";
}

}  // namespace

// Accepts an optional sign, then decimal, 0x-prefixed or h-suffixed digits: "10h" is 16 and
// "-0x10" is -16. A lone sign, "0x" and "h" give nullopt, and so does "0x10h", where the h is left
// over as a bad digit.
std::optional<int64_t> ParseNumber(std::string_view w) {
    bool negative = false;
    if (!w.empty() && (w[0] == '-' || w[0] == '+')) {
        negative = w[0] == '-';
        w.remove_prefix(1);
    }
    int base = 10;
    if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
        base = 16;
        w.remove_prefix(2);
    } else if (w.size() > 1 && (w.back() == 'h' || w.back() == 'H')) {
        base = 16;
        w.remove_suffix(1);
    }
    if (w.empty()) return std::nullopt;
    int64_t value = 0;
    for (const char c : w) {
        const int digit = HexDigit(c);
        if (digit < 0 || digit >= base) return std::nullopt;
        // Once value reaches 2^40 further digits are checked but not added, so it stays below 2^45
        // and cannot overflow. Such a result is not the number written, only one too large, and
        // callers must check the range.
        if (value < (int64_t{1} << 40)) value = value * base + digit;  // beyond that it stays out of range
    }
    return negative ? -value : value;
}

namespace {

// The next token of `r`, of `kind`, emptied; reused when the vector already
// holds one there.
Token& NextToken(LexResult& r, size_t& count, Token::Kind kind) {
    if (count == r.tokens.size()) r.tokens.push_back(Token{kind, {}, {}, {}, {}});
    Token& t = r.tokens[count++];
    t.kind = kind;
    t.text.clear();
    t.bytes.clear();
    t.pairX.clear();
    t.pairY.clear();
    return t;
}

// Fills r.tokens[0, count); r.error on a fault.
size_t Lex(std::string_view line, LexResult& r) {
    size_t count = 0;
    size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (IsSeparator(c)) {
            ++i;
        } else if (c == '#') {
            break;
        } else if (c == '"') {
            Token& t = NextToken(r, count, Token::Kind::String);
            r.error = ReadString(line, i, t.bytes);
            if (!r.error.empty()) return count;
        } else if (c == '[') {
            std::vector<std::string> words;
            r.error = ReadGroup(line, i, ']', words);
            if (!r.error.empty()) return count;
            Token& t = NextToken(r, count, Token::Kind::Bytes);
            for (const std::string& w : words) {
                const int hi = HexDigit(w[0]);
                // A single digit is a byte too: [7 FF] gives 7 and 255. The 0 for the absent digit
                // only lets the test below pass.
                const int lo = w.size() == 2 ? HexDigit(w[1]) : 0;
                if (w.size() > 2 || hi < 0 || lo < 0) {
                    r.error = Quoted(w) + " in brackets is not a byte (two hexadecimal digits)";
                    return count;
                }
                t.bytes.push_back(static_cast<uint8_t>(w.size() == 2 ? hi * 16 + lo : hi));
            }
        } else if (c == '(') {
            std::vector<std::string> words;
            r.error = ReadGroup(line, i, ')', words);
            if (!r.error.empty()) return count;
            if (words.size() != 2) {
                r.error = "a pair takes two numbers: (X,Y)";
                return count;
            }
            Token& t = NextToken(r, count, Token::Kind::Pair);
            t.pairX = words[0];
            t.pairY = words[1];
        } else if (c == ']' || c == ')') {
            // Groups consume their own closing character, so one met here was never opened.
            r.error = std::string("unexpected '") + c + "'";
            return count;
        } else {
            // The first character is no delimiter, so at least one is consumed and the outer loop
            // moves on.
            const size_t start = i;
            while (i < line.size() && !IsDelimiter(line[i])) ++i;
            NextToken(r, count, Token::Kind::Bare).text.assign(line.substr(start, i - start));
        }
    }
    return count;
}

}  // namespace

void LexLineInto(std::string_view line, LexResult& into) {
    // Must be cleared first: Lex assigns error only for some tokens, so a line of bare words would
    // keep the previous line's message.
    into.error.clear();
    // Resizing to the count drops tokens left from a longer earlier line.
    into.tokens.resize(Lex(line, into));  // the vector keeps its room for the next line
}

LexResult LexLine(std::string_view line) {
    LexResult r;
    LexLineInto(line, r);
    return r;
}

}  // namespace vegadrv::host
