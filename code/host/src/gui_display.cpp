// GUI library: display flushing, plane colours, help and the about dialogue; the product service.
#include "gen.h"
#include "gui.h"
#include "host_call.h"
#include "pim.h"
#include "world/BridgeData.h"

#include <QMessageBox>
#include <QWidget>

#include <cstdio>

using namespace host;

void gui__x_enable_flush_planes(bool on) {
    HOST_RECORD(on);
    world().bridge.flushPlanes = on;
}

void gui__x_enable_flushing(bool on) {
    HOST_RECORD(on);
    world().bridge.flushing = on;
}

void gui__x_flush_planes(void) { HOST_RECORD(); }

void gui__x_flush(void) {
    HOST_RECORD();
    ++world().bridge.flushes;
}

int gui__x_plane2rrggbb(int plane, char* colour, int size) {
    HOST_ENTER(plane, size);
    if (plane < 0 || plane > 15) return failWith(kHostBadArgument);
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", (plane * 53) & 0xff, (plane * 97) & 0xff, (plane * 151) & 0xff);
    return copyOut(text, colour, size);
}

int gui__util_help_show(QWidget* parent, const char* topic) {
    HOST_ENTER(parent, topic);
    if (!topic) return failWith(kHostBadArgument);
    // The stand-in has no help pages: it says so in the log.
    gen__log_write("NONE", "Help topic %s: the stand-in host has no help pages\n", topic);
    return 0;
}

void gui__qt_show_about_window(QWidget* parent, const char* text) {
    HOST_RECORD(parent, text);
    if (world().windowsOff) return;
    QMessageBox::about(parent, QStringLiteral("About"), QString::fromLocal8Bit(text ? text : ""));
}

int pim__ver_show_about_dialog(QWidget* parent, pim_show_about_fn show) {
    HOST_ENTER(parent);
    if (show) show(parent, "Analysis host 1.0");
    return 0;
}

const char* gen__nls_nlst_odb(const char* ref) {
    if (!ref) return "";
    return gen__nls_nlst(ref);
}
