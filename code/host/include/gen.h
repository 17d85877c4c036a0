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

}

// ---- Line commands, files and design centres ----
struct GenLineVal {
    const char* name;
    const char* value;
};

HOST_EXTERN_C {

// Catalogue text of an action title reference (local 8-bit).
HOST_API const char* gen__nls_nlst_odb(const char* ref);

// Runs a line command "name,key=value,...": (text, editor number or -1, 0 or -1, 1, 1, true, null, -1).
HOST_API int gen__line_act(const char* text, int kos_num, int third, int a, int b, bool c, void* d, int e);
HOST_API int gen__line_name2cnum(const char* name, int a, int* cnum);
HOST_API int gen__line_set_vals(int cnum, const GenLineVal* vals, int count, int flags);
HOST_API int gen__line_exec_comm(int cnum, int a, int b, int c);
// The last command's answer; the text stays the host's.
HOST_API int gen__line_get_response(const char** text);

// File system. gen__unix_access answers 0 when the path exists.
HOST_API int gen__unix_access(const char* path, int mode);
HOST_API int gen__unix_file_info(const char* path, int* mode, long long* size, long long* atime,
                                 long long* mtime, long long* ctime);
// Sub-folders (mode 2) or files (mode 1) of a folder, sorted; a host list.
HOST_API int gen__fs_dir(const char* folder, const char* pattern, char*** names, int* count, int mode);
HOST_API int gen__fs_file_type(const char* path, int* type);   // 0 none, 1 file, 2 folder
HOST_API int gen__fs_deldir(const char* path, int flags);
HOST_API int gen__fs_rename(const char* from, const char* to);

// Design centres: the current one's name ("" for none) and a design centre's folder.
HOST_API int gen__kardo_get_current_dc(char* name, int size);
HOST_API int gen__kardo_get_dc_path(const char* name, char* path, int size);

}
