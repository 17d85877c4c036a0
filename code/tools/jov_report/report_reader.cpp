/*
 * Pulls XML tokens one by one and keeps a stack of the open items, each with a role that follows
 * from its parent's role and its own tag. Attributes gather on the top frame. A finding goes to
 * the sink when its first child item begins or when it ends, whichever comes first, together with
 * the attributes of the levels then open on the stack. Header items are collected until the header
 * closes and are handed on in one call. The sink can then ask the finding to match its attributes
 * and those of its levels to columns.
 */
#include "report_reader.h"

#include "RepFileFormat.h"

#include <QXmlStreamReader>

using namespace repfile;

namespace {

const QString kType = QStringLiteral("type");
const QString kHeader = QStringLiteral("ReportHeader");
const QString kBody = QStringLiteral("ReportBody");
const QString kLevel = QStringLiteral("Level");
const QString kMeasurement = QStringLiteral("Measurement");

// What an open item is to the tool; everything else is skipped unread.
enum class Role { Main, Header, HeaderItem, Body, Level, Finding };

// Item tags and attribute names are a few dozen words repeated on every finding: each is kept once
// and shared, so reading one again allocates nothing. The search starts after the last match, as
// findings name their attributes in the same order.
class NamePool {
public:
    QString get(const QStringRef& name) {
        const int size = mNames.size();
        for (int i = 0; i < size; ++i) {
            // With five names and the last match at index 2, the search tries 3, 4, 0, 1, 2. mNext
            // may equal the size, which the remainder turns into 0; with no names the loop body,
            // and so the division, is not reached.
            const int at = (mNext + i) % size;
            if (mNames.at(at) == name) {
                mNext = at + 1;
                return mNames.at(at);
            }
        }
        QString made = name.toString();
        if (size < kMaxNames) mNames.append(made);  // a file of endless names is read all the same
        return made;
    }

private:
    static constexpr int kMaxNames = 256;
    QVector<QString> mNames;
    int mNext = 0;
};

struct Frame {
    Role role;
    QString tag;
    ReportAttrs attrs;
    bool written = false;  // a finding is handed on once its attributes are complete
};

// Its steps return false once mError is set, which ends the loop in run(). The sink writes its own
// message straight into mError, so that one carries no line number.
class StreamReader {
public:
    StreamReader(QIODevice* device, ReportSink* sink) : mXml(device), mSink(sink) {}
    bool run(QString* error);

private:
    bool fail(const QString& why) {
        mError = QStringLiteral("line %1: %2").arg(mXml.lineNumber()).arg(why);
        return false;
    }
    bool step();
    bool startItem();
    bool endItem();
    bool readAttr();
    bool childRole(Role* role, const QString& tag) const;
    bool writeFinding(Frame& frame);

    QXmlStreamReader mXml;
    ReportSink* mSink;
    std::vector<Frame> mFrames;
    std::vector<const ReportAttrs*> mLevels;  // of the finding being handed on
    NamePool mTags;
    NamePool mNames;
    QVector<HeaderItem> mHeaderItems;
    bool mInFile = false;
    bool mHadMain = false;
    bool mHadHeader = false;
    bool mHadBody = false;
    QString mError;
};

bool StreamReader::run(QString* error) {
    bool ok = true;
    while (ok && !mXml.atEnd()) ok = step();
    // A parser error ends the loop through atEnd() with ok still true, so this check is what turns
    // it into a failure.
    if (ok && mXml.hasError()) ok = fail(mXml.errorString());
    if (ok && !mInFile) ok = fail(QStringLiteral("not a report file"));
    if (!ok) *error = mError;
    return ok;
}

bool StreamReader::step() {
    mXml.readNext();
    // A document type declaration stands ahead of the root element, so such a file is refused
    // before the sink gets anything.
    if (mXml.tokenType() == QXmlStreamReader::DTD || mXml.tokenType() == QXmlStreamReader::EntityReference)
        return fail(QStringLiteral("document type declarations and entities are not accepted"));
    if (mXml.isStartElement()) {
        if (!mInFile) {
            if (mXml.name() != kRoot) return fail(QStringLiteral("not a report file"));
            mInFile = true;
            return true;
        }
        if (mXml.name() == kItem) return startItem();
        if (mXml.name() == kAttr) return readAttr();
        mXml.skipCurrentElement();  // elements of later versions
        return true;
    }
    // skipCurrentElement() consumes the end tags of what it skips, so an end tag seen here belongs
    // to the item on top of the stack.
    if (mXml.isEndElement() && mXml.name() == kItem) return endItem();
    return true;
}

// False means that the item and all it holds are to be skipped; *role is then left unset. The
// outermost item becomes Main whatever its tag.
bool StreamReader::childRole(Role* role, const QString& tag) const {
    if (mFrames.empty()) {
        *role = Role::Main;
        return true;
    }
    switch (mFrames.back().role) {
        case Role::Main:
            // A second header or body is skipped, not refused, so the sink's header() is called at
            // most once.
            if (tag == kHeader && !mHadHeader)
                *role = Role::Header;
            else if (tag == kBody && !mHadBody)
                *role = Role::Body;
            else
                return false;
            return true;
        case Role::Header:
            *role = Role::HeaderItem;
            return true;
        case Role::Body:
        case Role::Level:
            if (tag == kLevel)
                *role = Role::Level;
            else if (tag == kMeasurement)
                *role = Role::Finding;
            else
                return false;
            return true;
        case Role::HeaderItem:
        case Role::Finding:
            return false;
    }
    return false;
}

bool StreamReader::startItem() {
    // Only levels can hold their own kind, so it is nested levels that this limit bounds. Skipped
    // items get no frame and do not count.
    if (mFrames.size() >= static_cast<size_t>(kMaxDepth)) return fail(QStringLiteral("items nested too deep"));
    if (mFrames.empty() && mHadMain) return fail(QStringLiteral("a second main item"));
    // A finding's attributes come before its children: it is complete once a child begins.
    if (!mFrames.empty() && mFrames.back().role == Role::Finding && !writeFinding(mFrames.back())) return false;
    const QString tag = mTags.get(mXml.attributes().value(kTag));
    Role role;
    if (!childRole(&role, tag)) {
        mXml.skipCurrentElement();  // share list, extension and whatever the layout cannot show
        return true;
    }
    if (role == Role::Main) mHadMain = true;
    if (role == Role::Header) mHadHeader = true;
    if (role == Role::Body) mHadBody = true;
    // May move the frames to new storage, so pointers into them must not be kept across items;
    // mLevels is refilled for each finding.
    mFrames.push_back(Frame{role, tag, {}, false});
    if (role == Role::Finding || role == Role::Level) mFrames.back().attrs.reserve(8);
    return true;
}

bool StreamReader::endItem() {
    if (mFrames.empty()) return true;
    Frame& frame = mFrames.back();
    bool ok = true;
    if (frame.role == Role::Finding)
        ok = writeFinding(frame);
    else if (frame.role == Role::HeaderItem)
        mHeaderItems.append(HeaderItem{frame.tag, frame.attrs});
    else if (frame.role == Role::Header && !mSink->header(mHeaderItems, &mError))
        ok = false;
    // Comes last: frame refers to the element removed here.
    mFrames.pop_back();
    return ok;
}

bool StreamReader::readAttr() {
    if (mFrames.empty()) return fail(QStringLiteral("an attribute outside items"));
    QString name;
    bool image = false;
    {
        // Let go before reading on: the parser reuses its attribute storage unless it is shared.
        const QXmlStreamAttributes attributes = mXml.attributes();
        name = mNames.get(attributes.value(kName));
        image = attributes.value(kKind) == kJpg;
    }
    // Read even when the value will be dropped, as this takes the parser past the end tag. A child
    // element inside the attribute is an error.
    const QString value = mXml.readElementText();
    if (mXml.hasError()) return true;  // reported by run()
    Frame& frame = mFrames.back();
    // Attributes of the main item, the header and the body themselves are dropped, as are those
    // that follow a finding's first child.
    const bool kept =
        frame.role == Role::HeaderItem || frame.role == Role::Level || (frame.role == Role::Finding && !frame.written);
    if (!kept || name.isEmpty()) return true;
    // A repeated name keeps its place and takes the later value: "a"=1, "b"=2, "a"=3 leaves "a"=3,
    // "b"=2.
    for (ReportAttr& attr : frame.attrs) {
        if (attr.name == name) {
            attr.value = value;
            attr.image = image;
            return true;
        }
    }
    frame.attrs.append(ReportAttr{name, value, image});
    return true;
}

// Reached both at a finding's first child and at its end; the flag makes every call after the
// first do nothing.
bool StreamReader::writeFinding(Frame& frame) {
    if (frame.written) return true;
    frame.written = true;
    mLevels.clear();
    // The stack runs from the outermost item inwards, which gives the innermost-last order that
    // resolve() relies on.
    for (const Frame& open : mFrames)
        if (open.role == Role::Level) mLevels.push_back(&open.attrs);
    const bool ok = mSink->finding(Finding(frame.attrs, mLevels), &mError);
    // Frees the values while the finding's children are skipped. A sink that copied the vector
    // keeps its data, as the two are shared only until one changes.
    frame.attrs.clear();
    return ok;
}

}  // namespace

const ReportAttr* findAttr(const ReportAttrs& attrs, const QString& name) {
    for (const ReportAttr& attr : attrs)
        if (attr.name == name) return &attr;
    return nullptr;
}

void Finding::resolve(const QHash<QString, int>& columnOf, std::vector<const ReportAttr*>* cells) const {
    // The indexes in columnOf must lie between 0 and its size minus one, since cells gets exactly
    // that many slots.
    cells->assign(static_cast<size_t>(columnOf.size()), nullptr);
    // Each attribute is looked up once: rows are many, their attributes and levels few.
    const auto offer = [&](const QString& column, const ReportAttr* attr) {
        // Only an empty slot is filled, so the first offer wins and the order of the calls below
        // is the order of precedence.
        const auto index = columnOf.constFind(column);
        if (index != columnOf.constEnd() && !(*cells)[index.value()]) (*cells)[index.value()] = attr;
    };
    for (const ReportAttr& attr : mOwn)
        if (!attr.value.isEmpty()) offer(attr.name, &attr);
    // Walks from the innermost level outwards. For a finding without a "Category" inside a level
    // of type "Category" named "Paint", the "Category" column gets that level's name attribute.
    for (auto level = mLevels.rbegin(); level != mLevels.rend(); ++level) {
        const ReportAttr* type = nullptr;
        const ReportAttr* name = nullptr;
        for (const ReportAttr& attr : **level) {
            if (attr.name == kType) type = &attr;
            if (attr.name == kName) name = &attr;
            if (!attr.value.isEmpty()) offer(attr.name, &attr);
        }
        // Offered after the level's own attributes, so one named like the type wins over the name;
        // yet it still comes before anything from the levels further out.
        if (type && name && !name->image && !name->value.isEmpty()) offer(type->value, name);
    }
}

bool readReport(QIODevice* device, ReportSink* sink, QString* error) { return StreamReader(device, sink).run(error); }
