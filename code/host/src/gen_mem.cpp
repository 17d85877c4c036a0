// Memory and string helpers of the low-level library.
#include "gen.h"

#include <cstdlib>
#include <cstring>

void* gen__mem_malloc(size_t size) { return std::malloc(size ? size : 1); }

void* gen__mem_calloc(size_t count, size_t size) { return std::calloc(count ? count : 1, size ? size : 1); }

void gen__mem_free(void* p) { std::free(p); }

char* gen__str_dup_fn(const char* s) {
    if (!s) return nullptr;
    const size_t n = std::strlen(s) + 1;
    char* copy = static_cast<char*>(gen__mem_malloc(n));
    if (copy) std::memcpy(copy, s, n);
    return copy;
}

int gen__str_ncpy(char* dst, const char* src, size_t size) {
    if (!dst || size == 0) return 1;
    if (!src) src = "";
    const size_t n = std::strlen(src);
    const size_t copied = n < size ? n : size - 1;
    std::memcpy(dst, src, copied);
    dst[copied] = '\0';
    return copied < n ? 1 : 0;
}

void gen__str_list_text_free(char** list, int count) {
    if (!list) return;
    for (int i = 0; i < count; ++i) gen__mem_free(list[i]);
    gen__mem_free(list);
}
