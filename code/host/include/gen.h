// Host low-level library: logging, message catalogue, memory, strings.
#pragma once

#include "host_api.h"

#include <stddef.h>

HOST_EXTERN_C {
    // Writes one log line at the given level ("INTERNAL", "ERROR", "WARNING", "NONE").
    HOST_API int gen__log_write(const char* level, const char* format, ...) __attribute__((format(printf, 2, 3)));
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
    // The user's login name (size bytes, always terminated).
    HOST_API int gen__unix_get_username(char* name, int size);
    // The host's date text of today ("dd-Mon-yyyy"), owned by the host.
    HOST_API const char* gen__unix_get_system_date(void);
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
    HOST_API int gen__unix_file_info(const char* path, int* mode, long long* size, long long* atime, long long* mtime,
                                     long long* ctime);
    // Sub-folders (mode 2) or files (mode 1) of a folder, sorted; a host list.
    HOST_API int gen__fs_dir(const char* folder, const char* pattern, char*** names, int* count, int mode);
    HOST_API int gen__fs_file_type(const char* path, int* type);  // 0 none, 1 file, 2 folder
    HOST_API int gen__fs_deldir(const char* path, int flags);
    HOST_API int gen__fs_rename(const char* from, const char* to);

    // Design centres: the current one's name ("" for none) and a design centre's folder.
    HOST_API int gen__kardo_get_current_dc(char* name, int size);
    HOST_API int gen__kardo_get_dc_path(const char* name, char* path, int size);
}

// Product folders, configuration values, compression and encryption of buffers.
HOST_EXTERN_C {
    // Statuses of the functions below.
    enum {
        GEN_ST_BAD_ARGUMENT = 101001,  // a null pointer, an unknown level, format or mode
        GEN_ST_BUFFER_SMALL = 101002,  // the output buffer cannot take the result
        GEN_ST_BAD_DATA = 101003,  // the input is not in the expected form or fails to authenticate
        GEN_ST_NO_KEY = 101004,  // the host has no valid cipher key configured
        GEN_ST_NOT_A_NUMBER = 101005,  // a configuration value is not a whole number
    };

    // Configuration levels of the product folders.
    enum { GEN_LEVEL_BUILTIN = 1, GEN_LEVEL_SYSTEM = 2, GEN_LEVEL_DESIGN_CENTRE = 8, GEN_LEVEL_USER = 16 };

    // The path of a file (or, for an empty name, of the folder itself) at a configuration level, into
    // path (size bytes, always terminated). *exists tells whether it is there. A level without a folder
    // gives an empty path, not there, and status 0.
    HOST_API int gen__kardo_get_dir(int level, const char* name, char* path, int size, bool* exists);

    // A host configuration value as a whole number ("true"/"yes" 1, "false"/"no" 0). An unknown name
    // leaves *value and gives *exists false.
    HOST_API int gen__cfg_get(const char* name, int* value, bool* exists);

    // Packs a buffer: gzip at a zlib level (-1 default, 0 to 9); format 1 is the packed form, which
    // carries its unpacked length in a 12-byte header.
    HOST_API int gen__compress_gzip_buffer(int level, int format, const char* in, size_t in_len, size_t out_size,
                                           char* out, size_t* out_len);
    // Whether a buffer holds the packed form and, if so, its unpacked length. Reads at most 12 bytes, and
    // stops at the first byte that is not the header's.
    HOST_API int gen__compress_test_buffer(const char* in, bool* compressed, size_t* unpacked_len);
    // Unpacks the packed form; the output must be able to take the unpacked length.
    HOST_API int gen__compress_gunzip_buffer(const char* in, size_t in_len, size_t out_size, char* out,
                                             size_t* out_len);

    // Enciphering modes 6 (plain content) and 4102 (packed content); deciphering mode 0 takes both.
    enum { GEN_CRYPT_DECRYPT = 0, GEN_CRYPT_PLAIN = 6, GEN_CRYPT_PACKED = 4102 };
    // The enciphered size of in_len bytes in a mode; 0 for a mode that does not encipher.
    HOST_API size_t gen__crypt_encrypt_max_len(int mode, size_t in_len);
    // Authenticated encryption with the host's configured key ("gen_crypt_key", 64 hex digits).
    HOST_API int gen__crypt_encrypt_buffer(int mode, const char* in, size_t in_len, size_t out_size, char* out,
                                           size_t* out_len);
    HOST_API int gen__crypt_decrypt_buffer(int mode, const char* in, size_t in_len, size_t out_size, char* out,
                                           size_t* out_len);
}

// ---- Installation folder and product run mode ----
HOST_EXTERN_C {
    // The host's installation folder; the text stays the host's.
    HOST_API const char* gen__kardo_get_epath(void);
    // The category descriptions file of the host's language; *utf8 tells whether its texts are
    // UTF-8 (false: local 8-bit). The text stays the host's.
    HOST_API const char* gen__nls_categories_desc_path(bool* utf8);
    // The host's system folder ("<install>/all").
    HOST_API const char* gen__kardo_get_sys(void);
    // Whether the product runs inside the host's engineering environment.
    HOST_API bool gen__product_get_running_from_ee(void);
}

// ---- Files, temporary names and unit names of the report ----
HOST_EXTERN_C {
    HOST_API int gen__unix_check_existance(const char* path, bool* exists);
    // The host's folder for temporary files with a trailing separator (size bytes).
    HOST_API int gen__fs_tempname(int a, int b, char* buffer, int size);
    // "Inch" or "MM" for a unit system (0 inch, 1 mm).
    HOST_API const char* gen__kardo_get_Units_str(int units);
    // Opens a file in the system's viewer for its type; wait is not used by the stand-in.
    HOST_API int gen__windows_activate_viewer(const char* path, bool wait);
}
