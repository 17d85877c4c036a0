// Host product-model library: report-entity files.
#pragma once

#include "host_api.h"

typedef int (*ruv_jvp_read_cb)(int jvpid, const char* path, int stpid);
typedef int (*ruv_jvp_write_cb)(int jvpid, const char* path);

HOST_EXTERN_C {
    HOST_API int ruv__vennor_set_jvp_read_cb(ruv_jvp_read_cb cb);
    HOST_API int ruv__vennor_set_jvp_write_cb(ruv_jvp_write_cb cb);
    // Reads an entity of a type (33: a report entity) named name under step stpid, making it first
    // when the step has none: a report entity's model comes from the create callback, then the
    // read callback fills it from the entity's file. *id is the entity, -1 on a failure.
    HOST_API int ruv__vennor_read(int stpid, int type, const char* name, int flags, bool quiet, int* id);
}

// ---- Stored checklists ----
HOST_EXTERN_C {
    HOST_API int ruv__vennor_set_read_checklist_names_only(int on);
    // Rereads a library checklist from its stored folder.
    HOST_API int ruv__vennor_read_chk(int stpid, const char* name, int flags, int* chkid);
    // The stored folder of a checklist (size bytes, always terminated).
    HOST_API int ruv__vennor_id2path(int chkid, char* path, int size);
    // Reads the checklist stored in a folder into the step under a new name.
    HOST_API int ruv__vennor_read_chk_spec(int stpid, const char* name, const char* folder, int* chkid);
    // Writes a checklist as the folder "<parent>/<checklist name>".
    HOST_API int ruv__vennor_write_chk_spec(int chkid, const char* parent);
    // Stores a library checklist in its folder.
    HOST_API int ruv__vennor_write(int chkid, int a, int b, int c);
}

// ---- Step report entity, share list and the HTML report writer ----
HOST_EXTERN_C {
    // The path of the step's share-list file (size bytes, always terminated); the file may be absent.
    HOST_API int ruv__vennor_get_sharelist_file(int stpid, int kind, char* path, int size);
    // Writes the report entity alone into its file through the module's write callback.
    HOST_API int ruv__vennor_write_jvp(int jvpid);
    // Headings of the next HTML report: a text above the title and the customer logo's picture file.
    HOST_API int ruv__html_set_report_headings(const char* text, const char* logo);
    // Builds "report.html" in folder from the intermediate text file (local 8-bit text).
    HOST_API int ruv__html_create_report(const char* intermediate, int a, const char* folder, int b);
}

// ---- Board pictures of the report without a window ----
#include "kos_area.h"

// A picture request: the step, up to four layers with a highlight layer, the limits box
// (internal units; x1 2147483647 for none) and the format.
struct RuvImageRequest {
    int stpid;
    char format[8];
    int layers[4];
    int highlight;
    struct area limits;
    int limits_mode;
    unsigned char busy;  // cleared before each rendering
    int width;
    int height;
};

HOST_EXTERN_C {
    HOST_API int ruv__common_image_build_request_init(RuvImageRequest * request, int a, const char* format, int b,
                                                      int c);
    HOST_API int ruv__common_image_build_request_set_step(RuvImageRequest * request, int stpid);
    HOST_API int ruv__common_image_build_request_set_layers(RuvImageRequest * request, int l0, int l1, int l2, int l3,
                                                            int highlight);
    HOST_API int ruv__common_image_build_request_set_limits(RuvImageRequest * request, const struct area* box,
                                                            int mode);
    // Draws the request; gui__x_retrieve_image hands the picture's bytes over.
    HOST_API int ruv__common_create_image(RuvImageRequest * request);
}
