// The result window's customization dialog.
#include "window/jov_resview.h"

#include "base/jov_msgbox.h"
#include "setup/jov_options.h"

#include <QApplication>

// Builds the options dialog under a wait cursor, which is taken off before the dialog runs, and
// reloads the window only when the user accepts.
void Resview::on_actionOptions_triggered() {
    jov::guardSlot(
        this,
        [&] {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            OptionsDialog dialog(this, this, Qt::WindowTitleHint | Qt::WindowSystemMenuHint);
            QApplication::restoreOverrideCursor();
            if (dialog.exec() == QDialog::Accepted) reloadAfterOptions();
        },
        mReportTimer);
}
