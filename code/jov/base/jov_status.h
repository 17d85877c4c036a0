// Status codes of the module's own checks. Every other non-zero status is a host library's.
#pragma once

namespace jov {

constexpr int kOk = 0;
constexpr int kInvalidState = 820001;  // instance not open, wrong mode or state, failed precondition
constexpr int kIndexOutOfRange = 823001;  // a model index that is not valid
constexpr int kNotCreated = 824000;  // an object not created, a failed allocation
constexpr int kMissingArgument = 824001;  // a missing argument, out-pointer or mandatory table entry
constexpr int kUnknownException = 824002;  // any other exception at the export boundary
constexpr int kAreaFileNotFound = 828001;  // the assessment-area file not found
constexpr int kReportNotWritten = 829001;  // a report file, folder, tool or writer failure (the user was told)

}  // namespace jov
