// The host's page services that viewer windows call: printing, PDF output, RXL matching and the
// script pages. The stand-in writes real PDFs of the board view (into the user's folder); for the rest it says in the
// log that it has no such service, so that no request ends in silence.
#include "EBoardView.h"
#include "gen.h"
#include "gui.h"
#include "host_call.h"
#include "kos.h"
#include "scr.h"

#include <QDir>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

using namespace host;

namespace {

int unavailable(const char* what) {
    gen__log_write("NONE", "The stand-in host has no %s\n", what);
    return 0;
}

}  // namespace

int gui__page_print_new_2(int page, const char* owner) {
    HOST_ENTER(page, owner);
    gen__log_write("NONE", "Page %d of %s: the stand-in host has no printer\n", page, owner ? owner : "");
    return 0;
}

int kos__menu_create_pdf(int page, int kos_num) {
    HOST_ENTER(page, kos_num);
    EBoardView* viewer = EBoardView::forKosNum(kos_num);
    const Step* step = viewer ? world().step(viewer->getStepID()) : nullptr;
    const Job* job = step ? world().job(step->jobId) : nullptr;
    const QString folder = world().productFolders.count(16) ? world().productFolders.at(16) : QString();
    if (!viewer || !job || folder.isEmpty()) return failWith(kHostNotFound);
    const QString path = QDir(folder).filePath(job->name + '_' + step->name + QStringLiteral("_board.pdf"));
    QPdfWriter pdf(path);
    pdf.setTitle(job->name + '/' + step->name);
    QPainter painter;
    if (!painter.begin(&pdf)) return failWith(kHostBadArgument);
    const QSize size = viewer->size();
    const double scale =
        std::min(pdf.width() / double(std::max(1, size.width())), pdf.height() / double(std::max(1, size.height())));
    painter.scale(scale, scale);
    viewer->render(&painter);
    painter.end();
    gen__log_write("NONE", "Board view written to %s\n", path.toLocal8Bit().constData());
    return 0;
}

int kos__tpl_match_rxl(int kos_num, int page, const char* owner) {
    HOST_ENTER(kos_num, page, owner);
    return unavailable("RXL library to match packages against");
}

int scr__page_show_run(void) {
    HOST_ENTER();
    return unavailable("script run page");
}
int scr__page_show_record(void) {
    HOST_ENTER();
    return unavailable("script recorder");
}
int scr__hist_show(void) {
    HOST_ENTER();
    return unavailable("command history");
}
int scr__bind_show(void) {
    HOST_ENTER();
    return unavailable("key bindings page");
}
int scr__page_dbg_show_default(void) {
    HOST_ENTER();
    return unavailable("script debugger");
}
int scr__page_continue(int page, const char* owner) {
    HOST_ENTER(page, owner);
    return unavailable("paused script to continue");
}
