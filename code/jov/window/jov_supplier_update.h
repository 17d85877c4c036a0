// The question whether a supplier's classification set is run as it is, updated first, or not run.
#pragma once

class QWidget;

// *run false when the user chose not to run. A failed update check becomes a question to the
// user and status 0; a failed download check is returned.
int jov_proxy_check_for_update(QWidget* parent, const char* supplier_name, bool* run);
