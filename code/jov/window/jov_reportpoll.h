// The report poll's constants and the name of the PDF that a finished report is fetched to.
#pragma once

#include <QString>

#include <functional>

namespace jov {

constexpr int kReportPollIntervalSeconds = 5;
constexpr int kReportPollTimeoutSeconds = 1200;
// How many numbered names the poll tries before it gives up on a folder full of earlier reports.
constexpr int kReportPdfNameAttempts = 10000;

// The report's folder and base name with ".pdf", else with "_1.pdf", "_2.pdf", ... the first name
// that does not exist; empty when every name up to the bound exists.
QString reportPdfName(const QString& reportPath, const std::function<bool(const QString&)>& exists);

}  // namespace jov
