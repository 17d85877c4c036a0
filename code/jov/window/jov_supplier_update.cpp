/*
 * Decides whether a supplier's classification set is run, asking the user when an update exists or
 * the check for one fails. Two host queries come in order, downloaded and then updated, and the
 * function leaves as soon as there is nothing to ask. Both questions are set up by prepare with
 * texts that proxyText gets from the message catalogue, and the answer ends in one flag.
 */
#include "window/jov_supplier_update.h"

#include "base/jov_check.h"
#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hostbridge/jov_supplier_table.h"

#include <QAbstractButton>
#include <QMessageBox>

namespace {

QString proxyText(int line, const char* text) {
    const QByteArray key = QByteArrayLiteral("@$@#jov_proxy@$@#GENERAL@$@#") + QByteArray::number(line) + "@$@#" + text;
    return QString::fromLocal8Bit(gen__nls_nlst(key.constData()));
}

void prepare(QMessageBox& box, QMessageBox::Icon icon, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons) {
    box.setIcon(icon);
    box.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(buttons);
}

}  // namespace

int jov_proxy_check_for_update(QWidget* parent, const char* supplier_name, bool* run_dfm2) {
    bool*& run = run_dfm2;
    JOV_CHECK_PTR(supplier_name, jov::kInvalidState);
    JOV_CHECK_PTR(run_dfm2, jov::kInvalidState);
    *run = true;
    bool downloaded = false;
    if (const int status = jov_proxy_is_supplier_downloaded(supplier_name, &downloaded)) return status;
    if (!downloaded) return jov::kOk;

    const QString title = proxyText(2694, "Running JOV Torvane Classification Set");
    const QString supplier = QString::fromLocal8Bit(supplier_name);
    bool updated = false;
    // Filled by the update check and handed unchanged to the download, so they must outlive the
    // question.
    char textA[65] = {0};
    char textB[65] = {0};
    if (jov_proxy_is_supplier_updated(supplier_name, &updated, textA, textB) != 0) {
        QeltQMessageBox box(parent);
        prepare(box, QMessageBox::Warning, title,
                proxyText(2701, "Update check for Classification set \"%1\" failed.\nWould you like to run anyway?")
                    .arg(supplier),
                QMessageBox::Yes | QMessageBox::No);
        // No means "do not run" in this box, but "run without the update" in the next one.
        if (box.exec() == QMessageBox::No) *run = false;
        return jov::kOk;
    }
    if (!updated) return jov::kOk;
    QeltQMessageBox box(parent);
    prepare(
        box, QMessageBox::Question, title,
        proxyText(2716, "Lumora has an updated version of Classification set \"%1\".\nHow would you like to proceed?")
            .arg(supplier),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // Relabelling has to follow prepare, since button() returns null until the standard buttons
    // exist.
    box.button(QMessageBox::Yes)->setText(proxyText(2717, "Update and Run"));
    box.button(QMessageBox::No)->setText(proxyText(2718, "Run (skip update)"));
    const int answer = box.exec();
    if (answer == QMessageBox::Yes) {
        // A failed update still runs the set the user has.
        jov_proxy_download_supplier_no_login(parent, textA, textB, 1, nullptr);
        *run = true;
    } else {
        *run = answer == QMessageBox::No;
    }
    return jov::kOk;
}
