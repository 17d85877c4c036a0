/*
 * Asks for the administrator's password and passes it to the host. A mode setter arranges the
 * fields and blocks in exec(); the button slot runs validateInput(), which calls the host, and
 * keeps the verdict in mValidated. accept() closes the dialogue only when that flag is set. The
 * order matters: QDialogButtonBox emits clicked() before accepted(), so the slot has judged the
 * input before an accept() driven by that signal runs. done() clears the fields and the flag for
 * the next run.
 */
#include "window/jov_adminlogin.h"

#include "base/jov_msgbox.h"
#include "base/jov_status.h"
#include "pim.h"
#include "window/jov_resview.h"

#include <QPushButton>

#include <cstring>

namespace {

// A password as the host takes it (UTF-8); the bytes are wiped when it goes.
class PasswordBytes {
public:
    explicit PasswordBytes(const QString& text) : mBytes(text.toUtf8()) {}
    ~PasswordBytes() {
        if (!mBytes.isEmpty()) std::memset(mBytes.data(), 0, static_cast<size_t>(mBytes.size()));
    }
    // Copying is barred because QByteArray shares its buffer: data() on a shared array detaches,
    // so the destructor would zero a fresh duplicate instead of the bytes that were in use.
    PasswordBytes(const PasswordBytes&) = delete;
    PasswordBytes& operator=(const PasswordBytes&) = delete;
    const char* text() const { return mBytes.constData(); }

private:
    QByteArray mBytes;
};

}  // namespace

AdminLoginDialog::AdminLoginDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::WindowTitleHint | Qt::WindowSystemMenuHint) {
    mUi.setupUi(this);
}

void AdminLoginDialog::setLoginMode() {
    mUi.passwordLineEdit->clear();
    mUi.passwordLineEdit->setFocus();
    for (QWidget* w : std::initializer_list<QWidget*>{mUi.newPasswordLineEdit, mUi.newPasswordRetypeLineEdit,
                                                      mUi.newPasswordLabel, mUi.confirmLabel})
        w->hide();
    // validateInput() picks its host call and its texts by this flag, so it must be set before
    // exec() blocks.
    mLoginMode = true;
    setWindowTitle(jov::resviewText(65, "Administrator Login"));
    exec();
}

void AdminLoginDialog::setChangePasswordMode() {
    mUi.passwordLineEdit->clear();
    mUi.passwordLineEdit->setFocus();
    for (QWidget* w : std::initializer_list<QWidget*>{mUi.newPasswordLineEdit, mUi.newPasswordRetypeLineEdit,
                                                      mUi.newPasswordLabel, mUi.confirmLabel})
        w->show();
    mUi.newPasswordLineEdit->clear();
    mUi.newPasswordRetypeLineEdit->clear();
    mLoginMode = false;
    setWindowTitle(jov::resviewText(84, "Change Administrator Password"));
    exec();
}

void AdminLoginDialog::on_dialogButtonBox_clicked(QAbstractButton* button) {
    if (!button) return;
    // Start from a refusal, so that a Cancel press, or a validation that throws, cannot leave an
    // earlier pass in force.
    mValidated = false;
    jov::guardSlot(this, [&] {
        if (mUi.dialogButtonBox->buttonRole(button) == QDialogButtonBox::AcceptRole) mValidated = validateInput();
    });
}

void AdminLoginDialog::accept() {
    if (mValidated) QDialog::accept();
}

void AdminLoginDialog::done(int result) {
    clearPasswords();
    // The same object can be run again; a pass from the last run must not let accept() close the
    // next one.
    mValidated = false;
    QDialog::done(result);
}

void AdminLoginDialog::clearPasswords() {
    mUi.passwordLineEdit->clear();
    mUi.newPasswordLineEdit->clear();
    mUi.newPasswordRetypeLineEdit->clear();
}

// In change mode the tests run from cheap to final: with "abc" and "abd" as the new password and
// its confirmation, the second test sets the message and the host is not called. Only a zero host
// status gives true.
bool AdminLoginDialog::validateInput() {
    QString title;
    QString message;
    int status = jov::kInvalidState;
    const QString refused = mLoginMode ? jov::resviewText(143, "Administrator password is incorrect; please retry.")
                                       : jov::resviewText(170, "Administrator password is incorrect; please retry.");
    if (mLoginMode) {
        status = loginAdministrator();
        if (status != 0) {
            title = jov::resviewText(142, "Login as Administrator");
            message = refused;
        }
    } else {
        title = jov::resviewText(150, "Change Administrator Password");
        const QString newPassword = mUi.newPasswordLineEdit->text();
        const QString confirmation = mUi.newPasswordRetypeLineEdit->text();
        if (newPassword.isEmpty() || confirmation.isEmpty())
            message = jov::resviewText(157, "New password must not be empty; please retry.");
        else if (newPassword != confirmation)
            message = jov::resviewText(161, "New password confirmation is incorrect; please retry.");
        else if ((status = changeAdministratorPassword()) != 0)
            message = refused;
    }
    // The status is also non-zero when the new password was empty or mistyped, so the message
    // tells the cases apart: only a refusal by the host clears the current password.
    if (status != 0 && message == refused) {
        mUi.passwordLineEdit->clear();
        mUi.passwordLineEdit->setFocus();
    }
    if (!message.isEmpty()) {
        QeltQMessageBox box;
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(title);
        box.setText(message);
        box.setStandardButtons(QMessageBox::Ok);
        box.exec();
        return false;
    }
    return status == 0;
}

int AdminLoginDialog::loginAdministrator() {
    // Stays in place if the call throws before it assigns a status, which makes the caller see a
    // refusal.
    int status = jov::kInvalidState;
    jov::guardSlot(this, [&] {
        const PasswordBytes password(mUi.passwordLineEdit->text());
        status = pim__login_admin(password.text());
    });
    return status;
}

int AdminLoginDialog::changeAdministratorPassword() {
    int status = jov::kInvalidState;
    jov::guardSlot(this, [&] {
        const PasswordBytes password(mUi.passwordLineEdit->text());
        const PasswordBytes newPassword(mUi.newPasswordLineEdit->text());
        status = pim__login_change_admin_password(password.text(), newPassword.text());
    });
    return status;
}

void AdminLoginDialog::logoutAdministrator() {
    jov::guardSlot(this, [] { pim__login_logout_admin(); });
}

bool AdminLoginDialog::isAdministratorLoggedIn() const { return pim__login_is_admin() != 0; }
