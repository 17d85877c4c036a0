// GUI library: the message page of the module's result windows.
#include "gui.h"

#include "host_call.h"

#include <QFileDialog>
#include <QStringList>

using namespace host;

namespace {

WindowWorld& windows() { return world().windows; }

}  // namespace

int gui__page_ok_msg_box(int page, const char* message) {
    HOST_ENTER(page, message);
    windows().pageMessages.push_back({page, message ? message : ""});
    return 0;
}

int gui__qt_file_dialog_extend_exec(QWidget* parent, const char* title, const char* settings_key, const char* folder,
                                    const char* filters, char* path, int size, int* result) {
    HOST_ENTER(title, settings_key, folder, size);
    if (!path || size <= 0 || !result) return failWith(kHostBadArgument);
    *result = 0;
    path[0] = '\0';
    QByteArray chosen;
    if (world().windowsOff) {
        chosen = QByteArray::fromStdString(windows().fileDialogChoice);
    } else {
        // "text\npattern" pairs become the dialog's "text" filters.
        const QStringList parts = QString::fromLocal8Bit(filters ? filters : "").split('\n');
        QStringList names;
        for (int i = 0; i + 1 < parts.size(); i += 2) names << parts[i];
        chosen = QFileDialog::getOpenFileName(parent, QString::fromLocal8Bit(title ? title : ""),
                                              QString::fromLocal8Bit(folder ? folder : ""), names.join(";;"))
                     .toLocal8Bit();
    }
    if (chosen.isEmpty()) return 0;
    if (const int status = copyOut(chosen, path, size)) return status;
    *result = 1;
    return 0;
}
