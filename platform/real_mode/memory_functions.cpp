// The four memory functions that the compiler may call on its own even in a
// freestanding build (for copies and clears of structures and arrays). They
// work in the data segment: DS = ES = the driver's data, and the glue leaves
// the direction flag clear.

#include <stddef.h>

extern "C" {

void* memcpy(void* dst, const void* src, size_t n) {
    void* const result = dst;
    asm volatile("rep movsb (%%esi), %%es:(%%edi)" : "+D"(dst), "+S"(src), "+c"(n) : : "memory");
    return result;
}

void* memmove(void* dst, const void* src, size_t n) {
    void* const result = dst;
    if (dst <= src || static_cast<const char*>(src) + n <= static_cast<char*>(dst)) {
        asm volatile("rep movsb (%%esi), %%es:(%%edi)" : "+D"(dst), "+S"(src), "+c"(n) : : "memory");
    } else if (n != 0) {
        // Overlapping with the destination above: copy from the last byte down.
        char* d = static_cast<char*>(dst) + n - 1;
        const char* s = static_cast<const char*>(src) + n - 1;
        asm volatile("std\n\t"
                     "rep movsb (%%esi), %%es:(%%edi)\n\t"
                     "cld"
                     : "+D"(d), "+S"(s), "+c"(n)
                     :
                     : "memory");
    }
    return result;
}

void* memset(void* dst, int value, size_t n) {
    void* const result = dst;
    asm volatile("rep stosb %%al, %%es:(%%edi)" : "+D"(dst), "+c"(n) : "a"(value) : "memory");
    return result;
}

int memcmp(const void* a, const void* b, size_t n) {
    const unsigned char* p = static_cast<const unsigned char*>(a);
    const unsigned char* q = static_cast<const unsigned char*>(b);
    for (; n != 0; --n, ++p, ++q)
        if (*p != *q) return *p < *q ? -1 : 1;
    return 0;
}

}  // extern "C"
