// Host report-model library: the data of one report item.
#pragma once

#include "host_api.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>

// The attributes of a report item, in the order they were added.
class HOST_API RepAttributes {
public:
    // Sets an attribute, replacing the value of an existing name.
    void set(const QString& name, const QString& value);
    QString value(const QString& name) const;
    bool contains(const QString& name) const;
    int count() const { return mItems.size(); }
    const QList<QPair<QString, QString>>& items() const { return mItems; }

private:
    QList<QPair<QString, QString>> mItems;
};

// One item of a report tree: a tag, the name of its key attribute with that key's value, and
// further attributes.
class HOST_API RepItemData {
public:
    RepItemData(const QString& tag, const QString& keyName, const QString& keyValue);
    virtual ~RepItemData();

    const QString& tag() const { return mTag; }
    const QString& keyName() const { return mKeyName; }
    const QString& keyValue() const { return mKeyValue; }
    void addAttribute(const QString& name, const QString& value) { mAttributes.set(name, value); }
    const RepAttributes& attributes() const { return mAttributes; }

private:
    QString mTag;
    QString mKeyName;
    QString mKeyValue;
    RepAttributes mAttributes;
};

Q_DECLARE_METATYPE(RepItemData*)
