// The administrator login of the result window and the actions it unlocks.
#include "window/jov_resview.h"

#include "base/jov_msgbox.h"
#include "pim.h"
#include "window/jov_adminlogin.h"

// Creates the login dialog on first use and treats it as the one source of the administrator
// state, which the window does not copy into a field. Login and logout go through the dialog and
// then call updateAdministratorActions, which brings the menu into line. Code about to run a
// restricted action can call requireAdministrator, which asks the dialog again instead of relying
// on what the menu shows.
AdminLoginDialog* Resview::adminLoginDialog() {
    if (!mAdminLogin) mAdminLogin = new AdminLoginDialog(this);
    return mAdminLogin;
}

void Resview::administratorLogin() {
    adminLoginDialog()->setLoginMode();
    // The state is read back from the dialog, not assumed, so a login that did not succeed leaves
    // the restricted actions hidden.
    updateAdministratorActions();
}

void Resview::changeAdministratorPassword() { adminLoginDialog()->setChangePasswordMode(); }

void Resview::administratorLogout() {
    adminLoginDialog()->logoutAdministrator();
    updateAdministratorActions();
}

bool Resview::isAdministratorLoggedIn() { return adminLoginDialog()->isAdministratorLoggedIn(); }

void Resview::updateAdministratorActions() {
    const bool admin = isAdministratorLoggedIn();
    // Login and Logout stay visible and swap their enabled state, while the actions in the list
    // below disappear altogether without a login.
    mUi.actionAdministrator_Login->setEnabled(!admin);
    mUi.actionAdministrator_Logout->setEnabled(admin);
    for (QAction* a :
         {mUi.actionQuillet_KEX, mUi.actionGoto_KEX_Constraint, mUi.actionOpen_KEX,
          mUi.actionDesign_Preparation_Rule_Set, mUi.actionProduct_Summary_Setup, mUi.actionDrill_Tool_Manager_Setup})
        a->setVisible(admin);
}

// On false the user has already been told, in a box that blocks until dismissed, so a caller only
// has to drop its action.
bool Resview::requireAdministrator() {
    if (isAdministratorLoggedIn()) return true;
    // Another window may have logged out since these actions were shown.
    updateAdministratorActions();
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(jov::resviewText(142, "Login as Administrator"));
    box.setText(jov::resviewText(9301, "This action needs the administrator to be logged in."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return false;
}

void Resview::hideReportActions() {
    // This method only hides: a later call with the data manager ready returns here and does not
    // bring the actions back.
    if (isDataManagerReady()) return;
    for (QAction* a : {mUi.actionSave_Report, mUi.actionReport_Header, mUi.actionReset_Report,
                       mUi.actionGenerate_Report, mUi.actionAdd_to_Report, mUi.actionAdd_Measurement_to_Report})
        a->setVisible(false);
}

void Resview::on_actionAdministrator_Login_triggered() {
    jov::guardSlot(
        this, [&] { administratorLogin(); }, mReportTimer);
}

void Resview::on_actionChange_Administrator_Password_triggered() {
    jov::guardSlot(
        this, [&] { changeAdministratorPassword(); }, mReportTimer);
}

void Resview::on_actionAdministrator_Logout_triggered() {
    jov::guardSlot(
        this, [&] { administratorLogout(); }, mReportTimer);
}
