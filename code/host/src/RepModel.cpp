// Report item data of the report-model library.
#include "RepModel.h"

void RepAttributes::set(const QString& name, const QString& value) {
    for (QPair<QString, QString>& item : mItems) {
        if (item.first == name) {
            item.second = value;
            return;
        }
    }
    mItems.append(qMakePair(name, value));
}

QString RepAttributes::value(const QString& name) const {
    for (const QPair<QString, QString>& item : mItems)
        if (item.first == name) return item.second;
    return QString();
}

bool RepAttributes::contains(const QString& name) const {
    for (const QPair<QString, QString>& item : mItems)
        if (item.first == name) return true;
    return false;
}

RepItemData::RepItemData(const QString& tag, const QString& keyName, const QString& keyValue)
    : mTag(tag), mKeyName(keyName), mKeyValue(keyValue) {}

RepItemData::~RepItemData() = default;
