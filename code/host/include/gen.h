// Host low-level library: logging, message catalogue, memory, strings.
#pragma once

#include "host_api.h"

#include <stddef.h>

HOST_EXTERN_C {

// Writes one log line at the given level ("INTERNAL", "ERROR", "WARNING", "NONE").
HOST_API int gen__log_write(const char* level, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
// Logs the last failed host status with the caller's position (file may be null) and returns it.
HOST_API int gen__log_status_check(const char* file, int line);
HOST_API void gen__log_disable_stdout(void);
HOST_API void gen__log_enable_stdout(void);
HOST_API void gen__err_sound(void);

// Message catalogue: a key "@$@#module@$@#GENERAL@$@#line@$@#default text" to the user's text in
// the host's local 8-bit encoding. The result stays valid until the world is reset.
HOST_API const char* gen__nls_nlst(const char* key);

HOST_API void* gen__mem_malloc(size_t size);
HOST_API void* gen__mem_calloc(size_t count, size_t size);
HOST_API void gen__mem_free(void* p);

// Duplicates a string with the host's allocator (free with gen__mem_free); null for null.
HOST_API char* gen__str_dup_fn(const char* s);
// Copies at most size-1 bytes and always terminates; returns 0, or 1 when the text was cut.
HOST_API int gen__str_ncpy(char* dst, const char* src, size_t size);
// Frees a host list of count texts and the list itself.
HOST_API void gen__str_list_text_free(char** list, int count);

// The value of an environment variable; null when it is not set.
HOST_API const char* gen__unix_getenv(const char* name);

}
