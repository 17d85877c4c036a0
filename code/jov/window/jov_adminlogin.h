// The administrator login dialogue: logs the host's administrator in or changes the password. The
// password check and the login state are the host's; the dialogue keeps no password.
#pragma once

#include "ui_jov_adminlogin.h"

#include <QDialog>

class QAbstractButton;

class AdminLoginDialog : public QDialog {
    Q_OBJECT
public:
    explicit AdminLoginDialog(QWidget* parent, Qt::WindowFlags flags = {});

    // Each clears the password fields and runs the dialogue modally.
    void setLoginMode();
    void setChangePasswordMode();
    void logoutAdministrator();
    bool isAdministratorLoggedIn() const;
    bool isLoginMode() const { return mLoginMode; }

    Ui_adminDialog& form() { return mUi; }

public slots:
    // Closes only after an OK press that passed validation.
    void accept() override;
    // Every way of closing empties the password fields.
    void done(int result) override;

private slots:
    void on_dialogButtonBox_clicked(QAbstractButton* button);

private:
    bool validateInput();
    // The host's status: 0 logged in or changed; a failed or throwing host call is a refusal.
    int loginAdministrator();
    int changeAdministratorPassword();
    void clearPasswords();

    Ui_adminDialog mUi;
    bool mLoginMode = false;
    bool mValidated = false;
};
