// The payloads of result tree nodes: what a node stands for, its name and report data, and its
// weight and counters.
#pragma once

#include "kos_meas.h"
#include "model/jov_nodepool.h"
#include "model/jov_types.h"

#include <QHash>
#include <QMetaType>
#include <QString>

#include <algorithm>

class DiMan;
class RepItemData;

class ResViewItemData {
public:
    // Payloads are released through this base.
    virtual ~ResViewItemData() = default;

    virtual QString name(DiMan* diMan) const = 0;
    // A new report item, owned by the caller.
    virtual RepItemData* createRepItemData(DiMan* diMan) const = 0;
    virtual ItemDataType type() const = 0;
    virtual QString toolTip(DiMan* diMan) const = 0;
    virtual QString innerName(DiMan* diMan) const;
    virtual int innerNameId() const { return -1; }
    virtual meas_index_struc* measInfo() { return nullptr; }
    virtual void setClassificationShown(bool) {}
    virtual bool isClassificationShown() const { return true; }
    virtual void toggleClassificationShown() {}
    virtual bool canShowResults() const { return false; }
    virtual bool isCategoryLevel() const { return false; }
    virtual bool canToggleClassification() const { return false; }
    virtual int severity() const { return 0; }
    virtual int layerId() const { return -1; }
    virtual int serialNumber() const { return -1; }
    virtual int itemId() const { return -1; }
    virtual int weight() const { return 0; }
    virtual void setWeight(int) {}
    // Lowers table[layer id] to the worst severity it knows; false when it knows none.
    virtual bool collectWorstSeverityByLayer(QHash<int, int>& table, DiMan* diMan) const;
    virtual void resetViewedCount() {}
    virtual int viewedCount() const { return 0; }
    virtual void addViewedCount(int) {}
    virtual void resetReportedCount() {}
    virtual int reportedCount() const { return 0; }
    virtual void addReportedCount(int) {}
    virtual bool isReportable() const { return false; }
    virtual void setReportable(bool) {}

    // A new named payload for the kinds 0, 1, 2, 4, 5, 6 and 8 to 13; none for any other type.
    static ResViewItemData* create(ItemDataType type, int itemId, int serialNumber);
};

// The base of every named kind: the name is an id in the item-name manager. The kinds without
// members of their own share its pool.
class NamedItemData : public ResViewItemData {
    JOV_POOLED(NamedItemData)

public:
    NamedItemData(int itemId, int serialNumber) : mSerialNumber(serialNumber), mItemId(itemId) {}

    QString name(DiMan* diMan) const override;
    RepItemData* createRepItemData(DiMan* diMan) const override;
    QString toolTip(DiMan* diMan) const override;

    void setClassificationShown(bool shown) override { mClassificationShown = shown; }
    bool isClassificationShown() const override { return mClassificationShown; }
    void toggleClassificationShown() override { mClassificationShown = !mClassificationShown; }
    int serialNumber() const override { return mSerialNumber; }
    int itemId() const override { return mItemId; }
    int weight() const override { return mWeight; }
    void setWeight(int weight) override { mWeight = weight; }
    void resetViewedCount() override { mViewedCount = 0; }
    int viewedCount() const override { return mViewedCount; }
    void addViewedCount(int delta) override { mViewedCount += delta; }
    void resetReportedCount() override { mReportedCount = 0; }
    int reportedCount() const override { return mReportedCount; }
    // A count of reported results never goes below zero.
    void addReportedCount(int delta) override { mReportedCount = std::max(0, mReportedCount + delta); }

protected:
    // The report type word and the tool-tip prefix of the kind.
    virtual const char* reportTypeWord() const = 0;
    virtual const char* toolTipPrefix() const = 0;
    // The name the report uses; the shown name unless the kind says otherwise.
    virtual QString reportName(DiMan* diMan) const { return name(diMan); }

private:
    int mSerialNumber;
    int mItemId;
    int mWeight = 0;
    int mViewedCount = 0;
    int mReportedCount = 0;
    bool mClassificationShown = true;
};

#define JOV_NAMED_KIND(Class, Type, Word, Prefix)                 \
public:                                                           \
    using NamedItemData::NamedItemData;                           \
    ItemDataType type() const override { return Type; }           \
                                                                  \
protected:                                                        \
    const char* reportTypeWord() const override { return Word; }  \
    const char* toolTipPrefix() const override { return Prefix; } \
                                                                  \
public:

class ChecklistData : public NamedItemData {
    JOV_NAMED_KIND(ChecklistData, Checklist, "Checklist", "Checklist: ")
    bool isReportable() const override { return mReportable; }
    void setReportable(bool reportable) override { mReportable = reportable; }

private:
    bool mReportable = false;
};

class ActionData : public NamedItemData {
    JOV_NAMED_KIND(ActionData, Action, "Action", "Action: ")
    bool isReportable() const override { return mReportable; }
    void setReportable(bool reportable) override { mReportable = reportable; }

private:
    bool mReportable = false;
};

class CategoryData : public NamedItemData {
    JOV_NAMED_KIND(CategoryData, Category, "Category", "Category: ")
    CategoryData(int itemId, int serialNumber) : NamedItemData(itemId, serialNumber) { setClassificationShown(false); }
    QString innerName(DiMan* diMan) const override;
    int innerNameId() const override { return mInnerNameId; }
    bool collectWorstSeverityByLayer(QHash<int, int>& table, DiMan* diMan) const override;
    bool canShowResults() const override { return true; }
    bool isCategoryLevel() const override { return true; }
    bool canToggleClassification() const override { return true; }
    bool isReportable() const override { return true; }
    // Registers the inner name by name and keeps its id.
    void setInnerName(const QString& innerName, DiMan* diMan);

private:
    int mInnerNameId = -1;
};

class LayerData : public NamedItemData {
    JOV_NAMED_KIND(LayerData, Layer, "Layer", "Layer: ")
    bool canShowResults() const override { return true; }
    bool isReportable() const override { return true; }

protected:
    QString reportName(DiMan* diMan) const override;
};

class PadstackData : public NamedItemData {
    JOV_NAMED_KIND(PadstackData, Padstack, "Padstack", "Padstack: ")
};

class FeaturesData : public NamedItemData {
    JOV_NAMED_KIND(FeaturesData, Features, "Features", "Feature: ")
    bool isClassificationShown() const override { return false; }
    bool canShowResults() const override { return true; }
    bool isReportable() const override { return true; }
};

class PackageData : public NamedItemData {
    JOV_NAMED_KIND(PackageData, Package, "Package", "Package: ")
};

class RefDesData : public NamedItemData {
    JOV_NAMED_KIND(RefDesData, RefDes, "RefDes", "RefDes: ")
    bool canShowResults() const override { return true; }
};

class NetData : public NamedItemData {
    JOV_NAMED_KIND(NetData, Net, "Net", "Net: ")
    bool canShowResults() const override { return true; }
};

class PartnumberData : public NamedItemData {
    JOV_NAMED_KIND(PartnumberData, Partnumber, "PartNumber", "PartNum: ")
};

class CompTypeData : public NamedItemData {
    JOV_NAMED_KIND(CompTypeData, CompType, "ComponentType", "Comp. type: ")
};

class LeadTypeData : public NamedItemData {
    JOV_NAMED_KIND(LeadTypeData, LeadType, "LeadType", "Lead type: ")
};

#undef JOV_NAMED_KIND

// One measurement. Shared by the trees of every view of a page, which owns it.
class MeasData : public ResViewItemData {
    JOV_POOLED(MeasData)

public:
    MeasData(int chkid, int actionInd, int layerInd, int layerId, int categoryInd, int categoryInnerNameId, int measInd,
             int measLayerInd, int severity);

    QString name(DiMan*) const override { return QString(); }
    RepItemData* createRepItemData(DiMan* diMan) const override;
    ItemDataType type() const override { return Measurement; }
    QString toolTip(DiMan* diMan) const override;
    meas_index_struc* measInfo() override { return &mIndex; }
    int severity() const override { return mSeverity; }
    int layerId() const override { return mLayerId; }
    bool collectWorstSeverityByLayer(QHash<int, int>& table, DiMan* diMan) const override;

    const meas_index_struc& index() const { return mIndex; }
    int categoryInnerNameId() const { return mCategoryInnerNameId; }
    QString categoryInnerName(DiMan* diMan) const;

    // What filter pass number pass found for the measurement, when it tested it already (an entity
    // view lists a measurement below each of its entities); false otherwise.
    bool passOutcome(quint32 pass, bool& shown, bool& viewed, bool& reported) const {
        if (pass == 0 || (mPassOutcome >> kOutcomeBits) != (pass & kPassMask)) return false;
        shown = (mPassOutcome & 1u) != 0;
        viewed = (mPassOutcome & 2u) != 0;
        reported = (mPassOutcome & 4u) != 0;
        return true;
    }
    // Asks the processor for what a filter pass reads of the measurement, ahead of its test.
    void fetch() const {
        __builtin_prefetch(this);
        __builtin_prefetch(&mPassOutcome);
    }
    // The pass numbers run from 1 to this one, then from 1 again.
    static constexpr quint32 kLastPassNumber = (1u << 29) - 1;
    void keepPassOutcome(quint32 pass, bool shown, bool viewed, bool reported) {
        mPassOutcome =
            ((pass & kPassMask) << kOutcomeBits) | (shown ? 1u : 0u) | (viewed ? 2u : 0u) | (reported ? 4u : 0u);
    }

private:
    static constexpr quint32 kOutcomeBits = 3;
    static constexpr quint32 kPassMask = kLastPassNumber;
    meas_index_struc mIndex;
    int mCategoryInnerNameId;
    int mSeverity;
    int mLayerId;
    quint32 mPassOutcome = 0;  // pass number and outcome bits, in what the alignment left free
};

// Whether two measurement indexes name the same measurement: all six fields.
inline bool sameMeasurement(const meas_index_struc& a, const meas_index_struc& b) { return a == b; }

Q_DECLARE_METATYPE(ResViewItemData*)
Q_DECLARE_METATYPE(MeasData*)
