// Host GUI library.
#pragma once

#include "host_api.h"

class QWidget;

HOST_EXTERN_C {
    // Whether the host runs without windows (batch mode): message boxes answer without showing.
    HOST_API int gui__x_windows_off(void);
    // Destroys a widget later, from the event loop, so windows may close from inside their own calls.
    HOST_API void gui__qt_destroy(QWidget * widget);
}

// ---- Display flushing, plane colours, help and about ----
HOST_EXTERN_C {
    HOST_API void gui__x_enable_flush_planes(bool on);
    HOST_API void gui__x_enable_flushing(bool on);
    HOST_API void gui__x_flush_planes(void);
    HOST_API void gui__x_flush(void);
    // The plane's colour as "rrggbb" into colour (size bytes, always terminated).
    HOST_API int gui__x_plane2rrggbb(int plane, char* colour, int size);
    HOST_API int gui__util_help_show(QWidget * parent, const char* topic);
    HOST_API void gui__qt_show_about_window(QWidget * parent, const char* text);
    // Prints a graphic page.
    HOST_API int gui__page_print_new_2(int page, const char* owner);
}

// ---- Message page of the result windows ----
HOST_EXTERN_C {
    // The host's message box with an Ok button on a graphic page (answers at once without windows).
    HOST_API int gui__page_ok_msg_box(int page, const char* message);
}

// ---- Web browser ----
HOST_EXTERN_C {
    // Opens a file in the system's web browser (recorded; nothing is started without a display).
    HOST_API int gui__util_run_browser(const char* path);
}

// ---- File dialogs ----
HOST_EXTERN_C {
    // Lets the user choose a file: filters are "text\npattern" pairs joined by "\n". *result is 1 and
    // path holds the file (size bytes, terminated) when one was chosen, else 0. Without windows it
    // answers with the world's prepared choice, or none.
    HOST_API int gui__qt_file_dialog_extend_exec(QWidget * parent, const char* title, const char* settings_key,
                                                 const char* folder, const char* filters, char* path, int size,
                                                 int* result);
}

// ---- The last picture the image library drew ----
HOST_EXTERN_C {
    // The picture's bytes in its format (free with gen__mem_free); info may be null.
    HOST_API int gui__x_retrieve_image(char** data, int* size, void* info);
}
