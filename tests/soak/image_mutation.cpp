#include "image_mutation.hpp"

#include <algorithm>
#include <cstdio>

namespace vegadrv::soak {

namespace {

std::string Hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%Xh", v);
    return text;
}

uint16_t Word(const std::vector<uint8_t>& f, size_t at) {
    return at + 1 < f.size() ? static_cast<uint16_t>(f[at] | f[at + 1] << 8) : 0;
}
void PutWord(std::vector<uint8_t>& f, size_t at, uint16_t v) {
    if (at + 1 >= f.size()) return;
    f[at] = static_cast<uint8_t>(v);
    f[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A new value for a word: anything, a small step from the old one, or an edge.
uint16_t NewWord(uint16_t old, std::mt19937_64& rng) {
    switch (rng() % 4) {
        case 0: return static_cast<uint16_t>(rng());
        case 1: return static_cast<uint16_t>(old + static_cast<int>(rng() % 33) - 16);
        case 2: return 0;
        default: return 0xFFFF;
    }
}

// Where the code lies in the file: from the header's end to the data segment,
// whose paragraph the description pointer at code offset 5 holds before
// relocation.
struct CodeSpan {
    size_t begin, end;
};
CodeSpan Code(const std::vector<uint8_t>& f) {
    const size_t begin = size_t{Word(f, 8)} * 16;
    const size_t end = std::min(f.size(), begin + size_t{Word(f, begin + 5)} * 16);
    return begin + 0x40 < end ? CodeSpan{begin, end} : CodeSpan{0, f.size()};
}

}  // namespace

MutatedImage MutateImage(const std::vector<uint8_t>& image, std::mt19937_64& rng) {
    MutatedImage m{image, {}};
    std::vector<uint8_t>& f = m.file;
    const CodeSpan code = Code(image);
    switch (rng() % 6) {
        case 0: {  // a header field, the two words after the fixed part included
            static constexpr size_t kFields[] = {2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 0x1C, 0x1E};
            const size_t at = kFields[rng() % std::size(kFields)];
            const uint16_t v = NewWord(Word(f, at), rng);
            PutWord(f, at, v);
            m.what = "header word at " + Hex(static_cast<uint32_t>(at)) + " := " + Hex(v);
            break;
        }
        case 1: {  // a relocation's offset or segment
            const uint16_t count = Word(f, 6), table = Word(f, 0x18);
            if (count == 0) return MutateImage(image, rng);
            const size_t at = table + 4 * (rng() % count) + 2 * (rng() % 2);
            const uint16_t v = NewWord(Word(f, at), rng);
            PutWord(f, at, v);
            m.what = "relocation word at " + Hex(static_cast<uint32_t>(at)) + " := " + Hex(v);
            break;
        }
        case 2: {  // cut short
            const size_t keep = rng() % f.size();
            f.resize(keep);
            m.what = "truncated to " + std::to_string(keep) + " bytes";
            break;
        }
        case 3: {  // a few random bytes in the code
            const int n = static_cast<int>(rng() % 4) + 1;
            m.what = std::to_string(n) + " random code bytes at";
            for (int i = 0; i < n; ++i) {
                const size_t at = code.begin + rng() % (code.end - code.begin);
                f[at] = static_cast<uint8_t>(rng());
                m.what += " " + Hex(static_cast<uint32_t>(at - code.begin));
            }
            break;
        }
        case 4: {  // a run of random bytes in the code
            const size_t length = std::min<size_t>(rng() % 256 + 1, code.end - code.begin);
            const size_t at = code.begin + rng() % (code.end - code.begin - length + 1);
            for (size_t i = 0; i < length; ++i) f[at + i] = static_cast<uint8_t>(rng());
            m.what = std::to_string(length) + " random code bytes from " + Hex(static_cast<uint32_t>(at - code.begin));
            break;
        }
        default: {  // bits flipped anywhere
            const int n = static_cast<int>(rng() % 8) + 1;
            m.what = std::to_string(n) + " bits flipped at";
            for (int i = 0; i < n; ++i) {
                const size_t at = rng() % f.size();
                f[at] = static_cast<uint8_t>(f[at] ^ (1u << (rng() % 8)));
                m.what += " " + Hex(static_cast<uint32_t>(at));
            }
            break;
        }
    }
    return m;
}

}  // namespace vegadrv::soak
