// The export that shows an action's ERF rule model without a result window.
#include "base/jov_boundary.h"
#include "base/jov_status.h"
#include "entry/jov_exports.h"
#include "entry/jov_proxy.h"
#include "setup/jov_erfview.h"

#include <QDialog>
#include <QHBoxLayout>

int jov__proxy_open_erf_viewer(int chkid, int action_index, const char* model_name) {
    return jov::initialisedExport(__func__, [&] {
        const QString name = QString::fromLocal8Bit(model_name ? model_name : "");
        // Nobody keeps the dialog: it goes when the user closes it.
        auto* dialog = new QDialog(nullptr);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setObjectName(QStringLiteral("ERFViewerDialog"));
        dialog->setWindowTitle(QStringLiteral("ERF Viewer - %1").arg(name));
        auto* viewer = new ERFViewer(dialog);
        viewer->setErfModel(-1, chkid, action_index, name.toLocal8Bit().constData());
        auto* layout = new QHBoxLayout(dialog);
        layout->addWidget(viewer);
        dialog->resize(1200, 600);
        dialog->show();
        return jov::kOk;
    });
}
