// Host utility library: the exception class that carries a host status.
#pragma once

#include "host_api.h"

#include <string>

class HOST_API InternalException {
public:
    explicit InternalException(int errNumber);
    InternalException(int errNumber, const char* message);
    virtual ~InternalException();

    int getErrNumber() const { return mErrNumber; }
    // The host's message text of the exception, in the local 8-bit encoding.
    const char* getMessage() const { return mMessage.c_str(); }
    // The host's message for failures that carry no status of their own.
    static const char* getDefaultMsg();

private:
    int mErrNumber;
    std::string mMessage;
};
