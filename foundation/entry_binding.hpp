#pragma once
// How an entry's C++ signature becomes its calling convention. The host pushes
// one 16-bit word per parameter in declaration order (a far pointer as two:
// segment, then offset); the entry removes them all. Parameter types:
//   int16_t  signed word      uint16_t  unsigned word
//   uint8_t  8-bit value in the low half of its word (the high half ignored)
//   FarPtr   far pointer, two words
// Results: void (none), uint8_t or uint16_t (a 16-bit value), FarPtr (32 bits).

#include <stddef.h>
#include <stdint.h>

#include <type_traits>
#include <utility>

#include "foundation/driver.hpp"
#include "platform/far_ptr.hpp"

namespace vegadrv {

enum class ParamKind : uint8_t { Word, Byte, Far };
enum class ResultKind : uint8_t { None, Word, Far };

inline constexpr int kMaxEntryParams = 8;
inline constexpr int kMaxEntryWords = 10;

constexpr int WordsOf(ParamKind k) { return k == ParamKind::Far ? 2 : 1; }

// Runs an entry on its parameter words. Returns the result as the host
// receives it: a word in the low half, a far pointer as segment:offset.
//
// The native host hands the words in declaration order (a far pointer's
// segment word before its offset word). The 16-bit image has one driver
// (entries/real_mode/entry_dispatch.cpp), which its thunks name rather than
// take. Its glue copies the words as the host pushed them, the last one
// lowest, to one fixed place at the top of the driver's stack (EntryWords),
// so each word has a fixed address and a far pointer lies as offset then
// segment, one 32-bit load.
#if defined(VEGADRV_REAL_MODE)
extern Driver ImageDriver;
extern "C" const uint16_t EntryWords[] asm("vegadrv16_entry_words");
using EntryThunk = uint32_t (*)();
inline constexpr bool kWordsAsPushed = true;
// An entry without a result leaves in DX:AX whatever its code left there:
// the host may not use those registers after it.
[[gnu::always_inline]] inline uint32_t NoResult() {
    uint32_t leftOver;
    asm("" : "=a"(leftOver));
    return leftOver;
}
#else
using EntryThunk = uint32_t (*)(Driver&, const uint16_t* words);
inline uint32_t RunThunk(EntryThunk thunk, Driver& d, const uint16_t* words) { return thunk(d, words); }
inline constexpr bool kWordsAsPushed = false;
inline uint32_t NoResult() { return 0; }
#endif

struct EntrySpec {
    const char* name;  // only the native host uses it: null in the 16-bit image
    uint8_t paramCount;
    ParamKind params[kMaxEntryParams];
    ResultKind result;
    EntryThunk thunk;  // null while the entry is not built

    constexpr int parameterWords() const {
        int words = 0;
        for (int i = 0; i < paramCount; ++i) words += WordsOf(params[i]);
        return words;
    }
    constexpr uint8_t bytesRemoved() const { return static_cast<uint8_t>(2 * parameterWords()); }
};

namespace binding {

// The names serve the native host alone, so the 16-bit image leaves them out.
constexpr const char* HostName(const char* name) {
#if defined(VEGADRV_REAL_MODE)
    (void)name;
    return nullptr;
#else
    return name;
#endif
}

template <typename T> struct Param;
template <> struct Param<int16_t> {
    static constexpr ParamKind kind = ParamKind::Word;
    static int16_t decode(const uint16_t* w) { return static_cast<int16_t>(w[0]); }
};
template <> struct Param<uint16_t> {
    static constexpr ParamKind kind = ParamKind::Word;
    static uint16_t decode(const uint16_t* w) { return w[0]; }
};
template <> struct Param<uint8_t> {
    static constexpr ParamKind kind = ParamKind::Byte;
    static uint8_t decode(const uint16_t* w) { return static_cast<uint8_t>(w[0]); }
};
template <> struct Param<FarPtr> {
    static constexpr ParamKind kind = ParamKind::Far;
    static FarPtr decode(const uint16_t* w) { return kWordsAsPushed ? FarPtr{w[0], w[1]} : FarPtr{w[1], w[0]}; }
};

template <typename R> struct Result;
template <> struct Result<void> { static constexpr ResultKind kind = ResultKind::None; };
template <> struct Result<uint8_t> {
    static constexpr ResultKind kind = ResultKind::Word;
    static uint32_t encode(uint8_t v) { return v; }
};
template <> struct Result<uint16_t> {
    static constexpr ResultKind kind = ResultKind::Word;
    static uint32_t encode(uint16_t v) { return v; }
};
template <> struct Result<FarPtr> {
    static constexpr ResultKind kind = ResultKind::Far;
    static uint32_t encode(FarPtr v) { return v.packed(); }
};

// Words that a parameter list takes; the caller's buffer holds kMaxEntryWords.
template <typename... A> inline constexpr int kWordsOf = (0 + ... + WordsOf(Param<A>::kind));

// Word index of each parameter: counted from the first declared word, or,
// where the words lie as pushed, from the last.
template <typename... A> struct Layout {
    static constexpr ParamKind kinds[sizeof...(A) + 1] = {Param<A>::kind..., ParamKind::Word};
    static constexpr int start(int i) {
        int w = 0;
        for (int k = 0; k < i; ++k) w += WordsOf(kinds[k]);
        return kWordsAsPushed ? kWordsOf<A...> - w - WordsOf(kinds[i]) : w;
    }
};

template <auto F> struct Bind;
template <typename R, typename... A, R (*F)(Driver&, A...)> struct Bind<F> {
    static_assert(sizeof...(A) <= kMaxEntryParams, "more parameters than an entry spec holds");
    static_assert(kWordsOf<A...> <= kMaxEntryWords, "more parameter words than the caller's buffer holds");

    template <size_t... I>
    static uint32_t invoke(Driver& d, const uint16_t* w, std::index_sequence<I...>) {
        if constexpr (std::is_void_v<R>) {
            F(d, Param<A>::decode(w + Layout<A...>::start(I))...);
            return NoResult();
        } else {
            return Result<R>::encode(F(d, Param<A>::decode(w + Layout<A...>::start(I))...));
        }
    }
#if defined(VEGADRV_REAL_MODE)
    static uint32_t thunk() { return invoke(ImageDriver, EntryWords, std::index_sequence_for<A...>{}); }
#else
    static uint32_t thunk(Driver& d, const uint16_t* w) { return invoke(d, w, std::index_sequence_for<A...>{}); }
#endif
    static constexpr EntrySpec spec(const char* name) {
        return EntrySpec{HostName(name), sizeof...(A), {Param<A>::kind...}, Result<R>::kind, &thunk};
    }
};

}  // namespace binding

// An entry that is built: its parameter list comes from its signature.
template <auto F> constexpr EntrySpec Entry(const char* name) { return binding::Bind<F>::spec(name); }

// An entry whose routine is not built yet: its parameter list is declared here
// and calling it stops with its name.
template <typename R, typename... A> constexpr EntrySpec Unbuilt(const char* name) {
    static_assert(sizeof...(A) <= kMaxEntryParams, "more parameters than an entry spec holds");
    static_assert(binding::kWordsOf<A...> <= kMaxEntryWords, "more parameter words than the caller's buffer holds");
    return EntrySpec{binding::HostName(name), sizeof...(A), {binding::Param<A>::kind...}, binding::Result<R>::kind,
                     nullptr};
}

}  // namespace vegadrv
