// Helpers shared by the data manager's units.
#pragma once

#include "gen.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace jov {

// Names cross the host boundary in the host's local 8-bit encoding.
inline QByteArray toHost(const QString& text) { return text.toLocal8Bit(); }
inline QString fromHost(const char* text) { return QString::fromLocal8Bit(text ? text : ""); }

// Takes over a host list of texts and frees it.
inline QStringList takeHostList(char** names, int count) {
    QStringList list;
    for (int i = 0; names && i < count; ++i) list << fromHost(names[i]);
    gen__str_list_text_free(names, count);
    return list;
}

// A text copied into host memory, released with the object.
class HostText {
public:
    explicit HostText(const QByteArray& text) : mText(gen__str_dup_fn(text.constData())) {}
    ~HostText() { gen__mem_free(mText); }
    HostText(const HostText&) = delete;
    HostText& operator=(const HostText&) = delete;
    const char* get() const { return mText; }

private:
    char* mText;
};

}  // namespace jov
