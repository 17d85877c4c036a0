// Streams the intermediate report file (the host report tree's XML) into a sink: the items of
// "ReportHeader" once, then one call per finding ("Measurement" item of "ReportBody") in file
// order. Only the open items are held, so memory does not grow with the findings.
#pragma once

#include <QHash>
#include <QString>
#include <QVector>

#include <vector>

class QIODevice;

struct ReportAttr {
    QString name;
    QString value;
    bool image = false;  // Base64 picture data
};
using ReportAttrs = QVector<ReportAttr>;

// The attribute of that name, or null.
const ReportAttr* findAttr(const ReportAttrs& attrs, const QString& name);

struct HeaderItem {
    QString tag;
    ReportAttrs attrs;
};

// One finding with the "Level" items that hold it: a view of the reader's items, valid during the
// sink's call.
class Finding {
public:
    Finding(const ReportAttrs& own, const std::vector<const ReportAttrs*>& levels) : mOwn(own), mLevels(levels) {}

    const ReportAttrs& own() const { return mOwn; }
    const std::vector<const ReportAttrs*>& levels() const { return mLevels; }

    // The value of each column, at the index that columnOf gives the column's attribute name:
    // the finding's own attribute; where it has none or an empty one, the nearest enclosing level's
    // attribute of that name (a group filed together keeps its pictures on its level), else that
    // level's "name" when its "type" is the attribute ("Assessment-Area", "Issue", "Category",
    // ...). Pictures too. Null where nothing applies.
    void resolve(const QHash<QString, int>& columnOf, std::vector<const ReportAttr*>* cells) const;

private:
    const ReportAttrs& mOwn;
    const std::vector<const ReportAttrs*>& mLevels;  // innermost last
};

class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual bool header(const QVector<HeaderItem>& items, QString* error) = 0;
    virtual bool finding(const Finding& finding, QString* error) = 0;
};

// False with the reason ("line 12: ...") for a file that is not a well-formed report, holds a
// document type declaration, nests too deep, or that the sink refused.
bool readReport(QIODevice* device, ReportSink* sink, QString* error);
