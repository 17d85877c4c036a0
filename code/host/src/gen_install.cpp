// Low-level library: the installation folder and the product's run mode.
#include "gen.h"

#include "host_call.h"

using namespace host;

namespace {

WindowWorld& windows() { return world().windows; }

}  // namespace

const char* gen__kardo_get_epath(void) {
    HOST_RECORD();
    windows().installPath = world().installFolder.toLocal8Bit().toStdString();
    return windows().installPath.c_str();
}

const char* gen__nls_categories_desc_path(bool* utf8) {
    HOST_RECORD();
    if (utf8) *utf8 = true;
    windows().categoriesDescPath =
        (world().installFolder + "/all/category_descriptions.txt").toLocal8Bit().toStdString();
    return windows().categoriesDescPath.c_str();
}

const char* gen__kardo_get_sys(void) {
    HOST_RECORD();
    windows().systemPath = (world().installFolder + "/all").toLocal8Bit().toStdString();
    return windows().systemPath.c_str();
}

bool gen__product_get_running_from_ee(void) {
    HOST_RECORD();
    return windows().runningFromEe;
}
