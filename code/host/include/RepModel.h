// Host report-model library: the data of one report item.
#pragma once

#include "host_api.h"

#include <QList>
#include <QMetaType>
#include <QString>

// The attributes of a report item, in the order they were added. An image attribute holds the
// Base64 text of JPG data.
class HOST_API RepAttributes {
public:
    struct Attribute {
        QString name;
        QString value;
        bool image = false;
    };

    // Sets an attribute, replacing the value of an existing name; an empty name sets nothing.
    void set(const QString& name, const QString& value, bool image = false);
    // Inserts an attribute placed by the rank of its name in order (unlisted names last).
    void setSorted(const QString& name, const QString& value, const QStringList& order);
    bool attrExists(const QString& name) const { return find(name) >= 0; }
    // Empty text when absent.
    QString attrValueByName(const QString& name) const;
    bool isImage(const QString& name) const;
    bool remove(const QString& name);
    int count() const { return mItems.size(); }
    const QList<Attribute>& items() const { return mItems; }

private:
    int find(const QString& name) const;
    QList<Attribute> mItems;
};

// One item of a report tree as callers build it: a tag, the name of its key attribute with that
// key's value, and further attributes.
class HOST_API RepItemData {
public:
    RepItemData(const QString& tag, const QString& keyName, const QString& keyValue);
    virtual ~RepItemData();

    const QString& tag() const { return mTag; }
    const QString& keyName() const { return mKeyName; }
    const QString& keyValue() const { return mKeyValue; }
    void addAttribute(const QString& name, const QString& value) { mAttributes.set(name, value); }
    // The attributes besides the key.
    const RepAttributes& attributes() const { return mAttributes; }
    RepAttributes& attributes() { return mAttributes; }
    void setTag(const QString& tag) { mTag = tag; }
    // The value of the key or of another attribute.
    QString value(const QString& name) const;

private:
    QString mTag;
    QString mKeyName;
    QString mKeyValue;
    RepAttributes mAttributes;
};

Q_DECLARE_METATYPE(RepItemData*)
