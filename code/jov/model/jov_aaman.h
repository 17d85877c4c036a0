// Assessment areas: which checklist results belong to which area, with which weight, and the
// module-wide store that reads them from the customization file.
#pragma once

#include "model/jov_types.h"

#include <QDomDocument>
#include <QHash>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QObject>
#include <QString>
#include <QStringList>

class QIODevice;

// One action entry of an area: which categories of a checklist action it takes and their weights.
class AssessmentAreaAction {
public:
    explicit AssessmentAreaAction(int kind);
    virtual ~AssessmentAreaAction();
    AssessmentAreaAction(const AssessmentAreaAction&) = delete;
    AssessmentAreaAction& operator=(const AssessmentAreaAction&) = delete;

    virtual bool readXml(const QDomNode& element) = 0;
    virtual bool includesCategory(const QString& category) const = 0;
    virtual int categoryWeight(const QString& category) const = 0;
    virtual QStringList weightedCategories() const = 0;

    const QString& name() const { return mName; }
    void setName(const QString& name) { mName = name; }
    int weight() const { return mWeight; }
    void setWeight(int weight) { mWeight = weight; }
    int lineNumber() const { return mLine; }
    int kind() const { return mKind; }

    // The first pattern (an entry with "*") that matches the whole category, ignoring case.
    static bool matchWildcard(const QStringList& patterns, const QString& category, QString& matched);

protected:
    // Line, "name" and "weight" of an action element.
    bool readCommonAttributes(const QDomNode& node);

private:
    int mKind;
    QString mName;
    int mWeight = 50;
    int mLine = -1;
};

// Takes every category of the action except the excluded ones; single categories may carry
// a weight of their own.
class AssessmentAreaRegularAction : public AssessmentAreaAction {
public:
    AssessmentAreaRegularAction();

    bool readXml(const QDomNode& node) override;
    bool includesCategory(const QString& category) const override;
    int categoryWeight(const QString& category) const override;
    QStringList weightedCategories() const override { return mOverwriteNames; }

private:
    bool isExcluded(const QString& category) const;
    bool readExclusions(const QDomElement& action);
    bool readOverwrites(const QDomElement& action);

    QStringList mExcluded;  // lower-cased names and patterns, in file order
    QHash<QString, int> mOverwrites;  // lower-cased name or pattern -> weight
    QStringList mOverwriteNames;  // the keys of mOverwrites in file order, the order patterns are tried
    bool mHasWildcard = false;
};

// Takes only the categories that it lists, each with its weight.
class AssessmentAreaPartialAction : public AssessmentAreaAction {
public:
    AssessmentAreaPartialAction();

    bool readXml(const QDomNode& node) override;
    bool includesCategory(const QString& category) const override;
    int categoryWeight(const QString& category) const override;
    QStringList weightedCategories() const override { return mCategoryNames; }

    // One "Category" element; a negative default weight stands for the action's weight.
    bool readCategories(const QDomNode& node, int defaultWeight);

private:
    QHash<QString, int> mCategories;  // lower-cased name or pattern -> weight
    QStringList mCategoryNames;  // the keys of mCategories in file order, the order patterns are tried
    bool mHasWildcard = false;
};

class AssessmentArea : public QObject {
    Q_OBJECT
public:
    enum AssessmentAreaType {
        Undefined = -1,
        Etch = 0,
        Solder = 1,
        Mechanical = 2,
        ComponentPlacement = 3,
        Quality = 4,
        ProcessSetup = 5,
        Handling = 6,
        LayerCompare = 7,
        Netlist = 8,
        AssemblyMerge = 9,
        Basic = 10,
    };
    Q_ENUM(AssessmentAreaType)

    explicit AssessmentArea(AssessmentAreaType type);
    ~AssessmentArea() override;

    AssessmentAreaType type() const { return mType; }
    int lineNumber() const { return mLine; }
    void clear();
    bool isEmpty() const { return mActions.isEmpty(); }

    bool readXml(const QDomNode& node);
    bool readAction(const QDomNode& node, const QString& tag);
    bool addPartialActionCategory(const QString& action, const QDomNode& category);

    bool hasAction(const QString& action) const { return mActions.contains(action); }
    // True for a regular action whatever it excludes.
    bool actionIncludesCategory(const QString& action, const QString& category) const;
    // The action is held and takes the category; a regular action applies its exclusions.
    bool actionTakesCategory(const QString& action, const QString& category) const;
    bool includesCategory(const QString& category, bool regular, bool partial) const;
    int categoryWeight(const QString& action, const QString& category) const;
    int actionWeight(const QString& action) const;
    int maxCategoryWeight(const QString& action) const;

private:
    AssessmentAreaType mType;
    int mLine = -1;
    QHash<QString, AssessmentAreaAction*> mActions;
};

using AssessmentAreaType = AssessmentArea::AssessmentAreaType;

// The key of an area type, or with display set its caption; empty for a value that is no type.
QString assessmentAreaTypeText(int type, bool display);
// The type of a key (blanks removed, case kept); -1 for anything else.
int assessmentAreaTypeFromText(const QString& text);
bool readIntAttribute(const QString& text, int& out, bool optional);
bool readStringAttribute(const QString& text, QString& out, bool optional);
// Writes a reading error to the host log at "INTERNAL", as plain text.
void reportInternalError(const QString& message);

// One result-tree view of an area.
struct AreaView {
    ViewType viewType = ViewType::Default;
    bool active = false;
};
Q_DECLARE_TYPEINFO(AreaView, Q_PRIMITIVE_TYPE);

// The module's one set of assessment-area definitions, read from the customization file and
// completed from the defaults file.
class AssessmentAreaStore {
public:
    // The module's store, created on first use; every call sets the all-areas switch.
    static AssessmentAreaStore* instance(bool allAreas);

    // A store of its own (tests, tools); the module uses instance().
    AssessmentAreaStore();
    ~AssessmentAreaStore();
    AssessmentAreaStore(const AssessmentAreaStore&) = delete;
    AssessmentAreaStore& operator=(const AssessmentAreaStore&) = delete;

    void setAllAreas(bool allAreas) { mAllAreas = allAreas; }
    bool allAreas() const { return mAllAreas; }

    bool load(const QString& path, const QString& defaultsPath, bool enciphered);
    bool reload();
    bool save();
    bool saveAs(const QString& path);

    QDomDocument& document() { return mDocument; }
    const QString& filePath() const { return mFilePath; }
    void fileFolder(QString& out) const;
    QStringList& excludedChecklists() { return mExcludedChecklists; }

    QList<AreaView> views(int areaType) const;
    int areaTypeOf(const QString& action, const QString& categoryKey) const;
    bool areaIncludesCategory(int areaType, const QString& action, const QString& categoryKey) const;
    int categoryWeight(int areaType, const QString& action, const QString& categoryKey) const;
    int actionWeight(int areaType, const QString& action) const;
    int maxCategoryWeight(int areaType, const QString& action) const;
    bool isAreaEmpty(int areaType) const;

    static QString extractKeyPart(const QString& text);
    static QString extractAssignedKeyPart(const QString& text);

    // The enciphered stored form of a document's text (packed, or plain when packing fails);
    // false, with the reason logged, when the host cannot encipher it.
    static bool encipher(const QByteArray& text, const QString& fileName, QByteArray& out);
    // The text of an enciphered stored form; false, with the reason logged, when it cannot be read.
    static bool decipher(const QByteArray& stored, QByteArray& text);

    // Largest file read and largest unpacked text accepted.
    static constexpr qint64 kMaxFileSize = qint64{16} * 1024 * 1024;
    static constexpr qint64 kMaxTextSize = qint64{64} * 1024 * 1024;

private:
    AssessmentArea* area(int areaType) const;
    bool readDocument(const QString& path, QDomDocument& doc);
    void ensureRootElement();
    bool readAreas();
    bool mergeDefaultActions(QDomElement& list, const QDomElement& defaults, bool& changed);
    bool appendDefaultAction(QDomElement& list, const QString& key, AssessmentArea* area,
                             const QDomElement& defaultAction, const QString& tag);
    bool readExcludedChecklists();
    bool readViews();
    void addView(const QString& areaKey, const QString& name, const QString& active);
    QDomElement defaultsElement(const QString& name);

    QMap<int, AssessmentArea*> mAreas;
    AssessmentArea* mBasicArea = nullptr;
    QStringList mExcludedChecklists;
    QMultiMap<int, AreaView> mViews;
    QHash<QString, ViewType> mViewTypes;
    QString mFilePath;
    QString mDefaultsPath;
    bool mEnciphered = false;
    QDomDocument mDocument;
    QDomDocument mDefaults;
    bool mAllAreas = true;
    bool mSavePending = false;  // the load completed the document: save it when the load ends
};
