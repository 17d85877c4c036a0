// Report item data of the report-model library.
#include "RepModel.h"

#include <QStringList>

// Names are compared exactly and the search is linear; the position found holds until the list
// changes.
int RepAttributes::find(const QString& name) const {
    for (int i = 0; i < mItems.size(); ++i)
        if (mItems[i].name == name) return i;
    return -1;
}

void RepAttributes::set(const QString& name, const QString& value, bool image) {
    if (name.isEmpty()) return;
    const int i = find(name);
    if (i >= 0) {
        // The value is replaced in place, so the attribute keeps its position in the list.
        mItems[i].value = value;
        mItems[i].image = image;
    } else {
        mItems.append({name, value, image});
    }
}

void RepAttributes::setSorted(const QString& name, const QString& value, const QStringList& order) {
    if (name.isEmpty()) return;
    // An attribute that already exists gets the new value but is not moved.
    if (attrExists(name)) {
        set(name, value);
        return;
    }
    // Names that order does not list rank behind all listed ones.
    const auto rank = [&](const QString& n) {
        const int r = order.indexOf(n);
        return r < 0 ? order.size() : r;
    };
    const int mine = rank(name);
    int at = mItems.size();
    for (int i = 0; i < mItems.size(); ++i) {
        // Stops at the first higher rank, so equals stay in arrival order: with order a, b, c and
        // items a, c, a new b goes to position 1.
        if (rank(mItems[i].name) > mine) {
            at = i;
            break;
        }
    }
    mItems.insert(at, {name, value, false});
}

QString RepAttributes::attrValueByName(const QString& name) const {
    const int i = find(name);
    // Missing and empty attributes look the same here; attrExists tells them apart.
    return i >= 0 ? mItems[i].value : QString();
}

bool RepAttributes::isImage(const QString& name) const {
    const int i = find(name);
    return i >= 0 && mItems[i].image;
}

bool RepAttributes::remove(const QString& name) {
    const int i = find(name);
    if (i < 0) return false;
    mItems.removeAt(i);
    return true;
}

RepItemData::RepItemData(const QString& tag, const QString& keyName, const QString& keyValue)
    : mTag(tag), mKeyName(keyName), mKeyValue(keyValue) {}

RepItemData::~RepItemData() = default;

QString RepItemData::value(const QString& name) const {
    // The key pair is answered ahead of the attributes.
    if (!mKeyName.isEmpty() && name == mKeyName) return mKeyValue;
    return mAttributes.attrValueByName(name);
}
