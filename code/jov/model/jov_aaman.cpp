// Assessment areas and their action entries, read from the elements of the customization file.
#include "model/jov_aaman.h"

#include "gen.h"
#include "model/jov_aafile_tags.h"

#include <QMetaEnum>
#include <QRegExp>

#include <algorithm>

using namespace jov::aafile;

namespace {

// Reads the optional "weight" attribute of an element into weight (kept when there is none).
bool readWeightAttribute(const QDomElement& element, int& weight) {
    // An element without the attribute counts as success and leaves the caller's preset untouched;
    // this is how a weight is inherited from the action to its lists and on to their categories.
    if (!element.hasAttribute(kWeight)) return true;
    // An attribute that is present but empty is accepted and gives 0, not the inherited value.
    // Text that is no decimal number fails and also leaves 0 in weight.
    return readIntAttribute(element.attribute(kWeight), weight, true);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Free functions

QString assessmentAreaTypeText(int type, bool display) {
    // These four captions differ from their enum keys only by a blank. Every other type drops out
    // of the switch and shows its key, so type 0 reads "Etch" with or without display.
    if (display) {
        switch (type) {
            case AssessmentArea::ComponentPlacement:
                return QStringLiteral("Component Placement");
            case AssessmentArea::ProcessSetup:
                return QStringLiteral("Process Setup");
            case AssessmentArea::LayerCompare:
                return QStringLiteral("Layer Compare");
            case AssessmentArea::AssemblyMerge:
                return QStringLiteral("Assembly Merge");
            default:
                break;
        }
    }
    // valueToKey returns null for a number outside the enum, which becomes an empty string here.
    // -1 is part of the enum and gives "Undefined".
    const char* key = QMetaEnum::fromType<AssessmentArea::AssessmentAreaType>().valueToKey(type);
    return key ? QString::fromLatin1(key) : QString();
}

int assessmentAreaTypeFromText(const QString& text) {
    QString key = text;
    // Without its blanks a caption reads like a key: "Layer Compare" becomes "LayerCompare" and
    // gives 7.
    key.remove(QLatin1Char(' '));
    // keyToValue also accepts a key with its scope in front, such as "AssessmentArea::Etch".
    // Refusing every colon leaves the bare key as the one accepted form.
    if (key.isEmpty() || key.contains(QLatin1Char(':'))) return AssessmentArea::Undefined;
    bool ok = false;
    const int value =
        QMetaEnum::fromType<AssessmentArea::AssessmentAreaType>().keyToValue(key.toLatin1().constData(), &ok);
    return ok ? value : AssessmentArea::Undefined;
}

bool readIntAttribute(const QString& text, int& out, bool optional) {
    // The value is reset before any test, so empty or bad text leaves 0 behind. A caller that
    // wants to keep a preset must not call this at all, which is why readWeightAttribute tests for
    // the attribute first.
    out = 0;
    if (text.isEmpty()) return optional;
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    if (!ok) return false;
    out = value;
    return true;
}

bool readStringAttribute(const QString& text, QString& out, bool optional) {
    // The text is handed over even when the result is false; the result only tells whether an
    // empty text was acceptable.
    out = text;
    return !text.isEmpty() || optional;
}

void reportInternalError(const QString& message) {
    // The message goes in as an argument, not as the format, because it can carry file paths and
    // parser texts in which a percent sign would be taken for a conversion.
    gen__log_write("INTERNAL", "%s", message.toLocal8Bit().constData());
}

// ---------------------------------------------------------------------------------------------
// Action entries

AssessmentAreaAction::AssessmentAreaAction(int kind) : mKind(kind) {}

AssessmentAreaAction::~AssessmentAreaAction() = default;

bool AssessmentAreaAction::readCommonAttributes(const QDomNode& node) {
    const QDomElement element = node.toElement();
    // The line is stored before the first check, since the messages below and those of the derived
    // readers name it.
    mLine = node.lineNumber();
    if (!element.hasAttribute(kName)) {
        reportInternalError(
            QString::asprintf("Missing required attribute of action: \"%s\" at line %d", "name", mLine));
        return false;
    }
    // The attribute exists by now, so what this turns away is an empty name. The name is the key
    // under which the area holds the action, with its case kept.
    if (!readStringAttribute(element.attribute(kName), mName, false)) {
        reportInternalError(
            QString::asprintf("Cannot define action at line %d. Error reading string attribute \"%s\"", mLine, "name"));
        return false;
    }
    // An action without the attribute weighs 50. One with an empty attribute weighs 0, as the
    // reader resets the value first.
    mWeight = 50;
    if (!readWeightAttribute(element, mWeight)) {
        reportInternalError(QString::asprintf(
            "Cannot define action at line %d. Error reading action int attribute \"%s\"", mLine, "weight"));
        return false;
    }
    return true;
}

// Entries without "*" are skipped because the callers compare whole names before they come here.
// In an entry that has one, "?" and "[...]" work as wildcards too. The order of the list decides:
// with "via*" before "*pad", "ViaPad" gives "via*". An empty matched means that nothing fitted.
bool AssessmentAreaAction::matchWildcard(const QStringList& patterns, const QString& category, QString& matched) {
    matched.clear();
    for (const QString& pattern : patterns) {
        if (!pattern.contains(QLatin1Char('*'))) continue;
        // QRegExp keeps compiled expressions in a cache of its own, so repeated patterns are cheap.
        QRegExp expression(pattern, Qt::CaseInsensitive, QRegExp::Wildcard);
        if (expression.exactMatch(category)) {
            matched = pattern;
            break;
        }
    }
    return !matched.isEmpty();
}

AssessmentAreaRegularAction::AssessmentAreaRegularAction() : AssessmentAreaAction(0) {}

// Expects a newly made object, because the lists are only added to and never cleared. The common
// attributes must come first: readOverwrites starts from the action's weight, and the messages
// need the line.
bool AssessmentAreaRegularAction::readXml(const QDomNode& node) {
    if (!readCommonAttributes(node)) return false;
    const QDomElement element = node.toElement();
    if (element.nodeName() != kRegularAction) {
        reportInternalError(QString::asprintf("Cannot define %s at line %d.", "RegularAction", lineNumber()));
        return false;
    }
    return readExclusions(element) && readOverwrites(element);
}

bool AssessmentAreaRegularAction::readExclusions(const QDomElement& action) {
    // Only the first such child is used, and an action without one excludes nothing.
    const QDomElement excluded = action.firstChildElement(kExcludedCategories);
    if (excluded.isNull()) return true;
    const QDomNodeList categories = excluded.elementsByTagName(kCategory);
    for (int i = 0; i < categories.count(); ++i) {
        const QDomElement category = categories.at(i).toElement();
        if (!category.hasAttribute(kName)) {
            reportInternalError(QString::asprintf("Cannot define %s at line %d. Excluded category name missing",
                                                  "RegularAction", lineNumber()));
            return false;
        }
        const QString name = category.attribute(kName).toLower();
        mExcluded.append(name);
        // One flag serves exclusions and overwrites alike. It only spares the pattern search when
        // no name has a "*", so setting it for either list is enough.
        if (name.contains(QLatin1Char('*'))) mHasWildcard = true;
    }
    return true;
}

bool AssessmentAreaRegularAction::readOverwrites(const QDomElement& action) {
    const QDomNodeList overwrites = action.elementsByTagName(kWeightOverwrite);
    for (int i = 0; i < overwrites.count(); ++i) {
        const QDomElement overwrite = overwrites.at(i).toElement();
        // Weights pass down three levels. With 50 on the action and 70 on the overwrite, a
        // category with its own 20 gets 20 and one without gets 70; if the overwrite has no weight
        // either, the category gets 50.
        int overwriteWeight = weight();
        if (!readWeightAttribute(overwrite, overwriteWeight)) {
            reportInternalError(
                QString::asprintf("Cannot define action at line %d. Error reading WeightOverwrite int attribute \"%s\"",
                                  lineNumber(), "weight"));
            return false;
        }
        const QDomNodeList categories = overwrite.elementsByTagName(kCategory);
        for (int j = 0; j < categories.count(); ++j) {
            const QDomElement category = categories.at(j).toElement();
            if (!category.hasAttribute(kName)) {
                reportInternalError(QString::asprintf("Cannot define %s at line %d. Name for category in %s missing",
                                                      "RegularAction", lineNumber(), "WeightOverwrite"));
                return false;
            }
            int categoryWeight = overwriteWeight;
            if (!readWeightAttribute(category, categoryWeight)) {
                reportInternalError(
                    QString::asprintf("Cannot define action at line %d. Error reading category int attribute \"%s\"",
                                      lineNumber(), "weight"));
                return false;
            }
            const QString name = category.attribute(kName).toLower();
            // A repeated name keeps its first place in the pattern order but takes the weight read
            // last, so the list has no duplicates and matches the keys of the hash.
            if (!mOverwrites.contains(name)) mOverwriteNames.append(name);
            mOverwrites.insert(name, categoryWeight);
            if (name.contains(QLatin1Char('*'))) mHasWildcard = true;
        }
    }
    return true;
}

bool AssessmentAreaRegularAction::isExcluded(const QString& category) const {
    if (mExcluded.contains(category, Qt::CaseInsensitive)) return true;
    QString matched;
    return mHasWildcard && matchWildcard(mExcluded, category, matched);
}

bool AssessmentAreaRegularAction::includesCategory(const QString& category) const { return !isExcluded(category); }

int AssessmentAreaRegularAction::categoryWeight(const QString& category) const {
    // An exclusion wins over any overwrite for the same category; -1 tells the caller that the
    // action does not take it.
    if (isExcluded(category)) return -1;
    const auto exact = mOverwrites.constFind(category.toLower());
    if (exact != mOverwrites.constEnd()) return exact.value();
    QString matched;
    // A whole name beats a pattern, even one that stands earlier. With "drill*" at 20 and
    // "drill_size" at 80, "Drill_Size" gets 80 and "Drill_Count" gets 20. The matched text is
    // itself a key of the hash, so the lookup finds it.
    if (mHasWildcard && matchWildcard(mOverwriteNames, category, matched)) return mOverwrites.value(matched);
    return weight();
}

AssessmentAreaPartialAction::AssessmentAreaPartialAction() : AssessmentAreaAction(1) {}

bool AssessmentAreaPartialAction::readXml(const QDomNode& node) {
    if (!readCommonAttributes(node)) return false;
    const QDomElement element = node.toElement();
    if (element.nodeName() != kPartialAction) {
        reportInternalError(QString::asprintf("Cannot define %s at line %d.", "PartialAction", lineNumber()));
        return false;
    }
    const QDomNodeList lists = element.elementsByTagName(kCategories);
    for (int i = 0; i < lists.count(); ++i) {
        const QDomElement list = lists.at(i).toElement();
        // Each list may set a default for its own categories; without one they start from the
        // action's weight.
        int defaultWeight = weight();
        if (!readWeightAttribute(list, defaultWeight)) {
            reportInternalError(
                QString::asprintf("Cannot define action at line %d. Error reading %s int attribute \"%s\"",
                                  lineNumber(), "PartialAction", "weight"));
            return false;
        }
        const QDomNodeList categories = list.elementsByTagName(kCategory);
        for (int j = 0; j < categories.count(); ++j)
            if (!readCategories(categories.at(j), defaultWeight)) return false;
    }
    return true;
}

bool AssessmentAreaPartialAction::readCategories(const QDomNode& node, int defaultWeight) {
    const QDomElement category = node.toElement();
    if (!category.hasAttribute(kName)) {
        reportInternalError(QString::asprintf("Cannot define %s at line %d. Name for category in %s missing",
                                              "PartialAction", lineNumber(), "Categories"));
        return false;
    }
    // A negative weight on the list is therefore not passed on: with -5 on the list and 50 on the
    // action, a category without a weight gets 50.
    int categoryWeight = defaultWeight < 0 ? weight() : defaultWeight;
    if (!readWeightAttribute(category, categoryWeight)) {
        reportInternalError(QString::asprintf(
            "Cannot define action at line %d. Error reading category int attribute \"%s\"", lineNumber(), "weight"));
        return false;
    }
    const QString name = category.attribute(kName).toLower();
    // As in the regular action, a duplicate keeps its place in the pattern order and takes the
    // later weight.
    if (!mCategories.contains(name)) mCategoryNames.append(name);
    mCategories.insert(name, categoryWeight);
    if (name.contains(QLatin1Char('*'))) mHasWildcard = true;
    return true;
}

bool AssessmentAreaPartialAction::includesCategory(const QString& category) const {
    if (mCategories.contains(category.toLower())) return true;
    QString matched;
    return mHasWildcard && matchWildcard(mCategoryNames, category, matched);
}

int AssessmentAreaPartialAction::categoryWeight(const QString& category) const {
    const auto exact = mCategories.constFind(category.toLower());
    if (exact != mCategories.constEnd()) return exact.value();
    QString matched;
    if (mHasWildcard && matchWildcard(mCategoryNames, category, matched)) return mCategories.value(matched);
    // There is no fallback to the action's weight here, since a category that is not listed does
    // not belong to a partial action.
    return -1;
}

// ---------------------------------------------------------------------------------------------
// Areas

AssessmentArea::AssessmentArea(AssessmentAreaType type) : mType(type) {}

// The area owns its action entries; the hash holds plain pointers.
AssessmentArea::~AssessmentArea() { qDeleteAll(mActions); }

// Every action pointer taken from this area is invalid afterwards. The area object itself stays,
// so the store can fill it again on the next load.
void AssessmentArea::clear() {
    qDeleteAll(mActions);
    mActions.clear();
}

bool AssessmentArea::readXml(const QDomNode& node) {
    mLine = node.isNull() ? -1 : node.lineNumber();
    // An area that the file does not have is no error; it just gets no actions. Entries from an
    // earlier read are not removed here, so the caller clears the area first.
    if (node.isNull()) return true;
    const QDomElement element = node.toElement();
    // Regular actions are read first, so a partial action of the same name replaces the regular
    // one in the hash.
    for (const QString& tag : {kRegularAction, kPartialAction}) {
        const QDomNodeList actions = element.elementsByTagName(tag);
        for (int i = 0; i < actions.count(); ++i)
            if (!readAction(actions.at(i), tag)) return false;
    }
    return true;
}

bool AssessmentArea::readAction(const QDomNode& node, const QString& tag) {
    AssessmentAreaAction* action = nullptr;
    if (tag == kRegularAction)
        action = new AssessmentAreaRegularAction;
    else if (tag == kPartialAction)
        action = new AssessmentAreaPartialAction;
    else
        return false;
    // The entry joins the hash only after a complete read, so a failed one must be freed here.
    if (!action->readXml(node)) {
        delete action;
        reportInternalError(
            QString::asprintf("Cannot define assessment area at line %d. Error reading regular action", mLine));
        return false;
    }
    // A later action of the same name replaces the earlier one. Inserting alone would overwrite
    // the pointer and leak the old object; for a new name the lookup gives null, which delete
    // accepts.
    delete mActions.value(action->name());
    mActions.insert(action->name(), action);
    return true;
}

bool AssessmentArea::addPartialActionCategory(const QString& actionName, const QDomNode& category) {
    AssessmentAreaAction* action = mActions.value(actionName);
    // Kind 1 is what the partial action passes to its base, so this test is what makes the cast
    // below valid.
    if (!action || action->kind() != 1) return false;
    static_cast<AssessmentAreaPartialAction*>(action)->readCategories(category, action->weight());
    return true;
}

bool AssessmentArea::actionIncludesCategory(const QString& actionName, const QString& category) const {
    const AssessmentAreaAction* action = mActions.value(actionName);
    if (!action) return false;
    // The merge of defaults relies on this: a regular action already decides about all categories
    // of its name, so even one that it excludes counts as known and is not added to a partial
    // action.
    return action->kind() == 0 || action->includesCategory(category);
}

bool AssessmentArea::actionTakesCategory(const QString& actionName, const QString& category) const {
    const AssessmentAreaAction* action = mActions.value(actionName);
    return action && action->includesCategory(category);
}

bool AssessmentArea::includesCategory(const QString& category, bool regular, bool partial) const {
    for (const AssessmentAreaAction* action : mActions) {
        // Kind 0 answers to the regular switch and everything else to the partial one; with both
        // off the result is false.
        const bool allowed = action->kind() == 0 ? regular : partial;
        if (allowed && action->includesCategory(category)) return true;
    }
    return false;
}

int AssessmentArea::categoryWeight(const QString& actionName, const QString& category) const {
    // 50 equals the weight of an action that names none. For a real area, -1 means that it lacks
    // the action or that the action does not take the category.
    if (mType == Undefined) return 50;
    const AssessmentAreaAction* action = mActions.value(actionName);
    return action ? action->categoryWeight(category) : -1;
}

int AssessmentArea::actionWeight(const QString& actionName) const {
    if (mType == Undefined) return 50;
    const AssessmentAreaAction* action = mActions.value(actionName);
    return action ? action->weight() : -1;
}

int AssessmentArea::maxCategoryWeight(const QString& actionName) const {
    if (mType == Undefined) return 50;
    const AssessmentAreaAction* action = mActions.value(actionName);
    if (!action) return -1;
    // Starting at 0 means that an action without weighted categories gives 0 and that negative
    // weights do not show. For a regular action only the overwrites are looked at, so its own
    // weight does not enter. Patterns are looked up by their own text, which is an exact key.
    int largest = 0;
    for (const QString& category : action->weightedCategories())
        largest = std::max(largest, action->categoryWeight(category));
    return largest;
}
