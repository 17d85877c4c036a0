// Fuzz target: the category descriptions file over arbitrary bytes, read as the window reads it
// (both encodings), then every group's wildcard keys looked up.
#include "window/jov_catdesc.h"

#include <QBuffer>
#include <QCoreApplication>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (const bool utf8 : {true, false}) {
        QBuffer buffer;
        buffer.setData(bytes);
        if (!buffer.open(QIODevice::ReadOnly | QIODevice::Text)) return 0;
        jov::CategoryDescriptionTable table;
        jov::readCategoryDescriptions(buffer, utf8, table);
        for (auto group = table.constBegin(); group != table.constEnd(); ++group)
            for (const QString& key : group->keys) {
                jov::findCategoryDescription(table, group.key(), key + QLatin1Char('*'));
                jov::categoryIconPath(QStringLiteral("/nonexistent"), group.key(), key);
            }
    }
    return 0;
}
