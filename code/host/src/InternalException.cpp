/*
 * Chooses the message of an internal error from its status number when the exception object is
 * built. A message given by the caller comes first, then the text of the last failure if it had
 * the same status, then the status table, and finally a generic text with the number.
 */
#include "InternalException.h"

#include "gen.h"
#include "host_call.h"

#include <string>

namespace {

std::string messageFor(int errNumber) {
    const host::World& w = host::world();
    // The failure that gave this status said what went wrong.
    if (errNumber == w.lastStatus && !w.lastStatusText.empty()) return w.lastStatusText;
    const auto& messages = w.statusMessages;
    auto it = messages.find(errNumber);
    if (it != messages.end()) return it->second;
    return "Internal error " + std::to_string(errNumber);
}

}  // namespace

InternalException::InternalException(int errNumber) : mErrNumber(errNumber), mMessage(messageFor(errNumber)) {}

InternalException::InternalException(int errNumber, const char* message)
    : mErrNumber(errNumber), mMessage(message ? message : messageFor(errNumber)) {}

InternalException::~InternalException() = default;

const char* InternalException::getDefaultMsg() {
    return gen__nls_nlst("@$@#gen@$@#GENERAL@$@#1@$@#An internal error occurred.");
}
