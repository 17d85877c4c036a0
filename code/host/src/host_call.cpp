#include "host_call.h"

#include "gen.h"

namespace host {

int enterCall(const char* name, std::string args) {
    World& w = world();
    if (w.journalOn) w.journal.push_back({name, std::move(args)});
    for (auto it = w.failures.begin(); it != w.failures.end(); ++it) {
        if (it->name != name) continue;
        ++it->seen;
        if (it->nth == 0) return failWith(it->status);
        if (it->seen == it->nth) {
            const int status = it->status;
            w.failures.erase(it);
            return failWith(status);
        }
    }
    return 0;
}

int failWith(int status) { return failWith(status, QString()); }

int failWith(int status, const QString& message) {
    if (status == 0) return status;
    world().lastStatus = status;
    world().lastStatusText = message.toLocal8Bit().toStdString();
    return status;
}

char** hostList(const QStringList& texts) {
    char** list = static_cast<char**>(gen__mem_calloc(static_cast<size_t>(texts.size()) + 1, sizeof(char*)));
    for (int i = 0; i < texts.size(); ++i) list[i] = gen__str_dup_fn(texts[i].toLocal8Bit().constData());
    return list;
}

int copyOut(const QByteArray& text, char* buffer, int size) {
    if (!buffer || size <= 0) return failWith(kHostBadArgument);
    if (gen__str_ncpy(buffer, text.constData(), static_cast<size_t>(size)) != 0) return failWith(kHostNoRoom);
    return 0;
}

}  // namespace host
