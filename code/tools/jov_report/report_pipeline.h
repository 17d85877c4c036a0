// Reads the report on a thread of its own while the calling thread writes the workbook: parsing
// and the workbook library each take a large share of the run, and they overlap this way. The
// findings in between wait in a few small batches, so memory stays flat whatever the report's size.
#pragma once

#include "report_reader.h"

// As readReport, with the sink called on the calling thread, in file order. When the sink fails
// its error is the one given (it comes first in the file) and reading stops soon after; without a
// thread to spare the file is read on the calling thread.
bool readReportAhead(QIODevice* device, ReportSink* sink, QString* error);
