// Texts of the panes that code sets: message-catalogue keys answered by the host.
#pragma once

#include "gen.h"

#include <QString>

namespace jov {

// `key` is "@$@#module@$@#GENERAL@$@#line@$@#default text".
inline QString catalogueText(const char* key) { return QString::fromLocal8Bit(gen__nls_nlst(key)); }

}  // namespace jov
