// Fixtures of the result model tests: a fake result window and measurement builders.
#pragma once

#include "host_fixture.h"
#include "model/jov_datamodel.h"
#include "model/jov_diman.h"
#include "model/jov_iresultwindow.h"
#include "model/jov_resviewitemdata.h"

#include "InternalException.h"

#include <QHash>
#include <QPoint>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The facts the window answers for one measurement.
struct MeasFacts {
    QPoint location{0, 0};
    bool viewed = false, toBeFixed = false, ignored = false, reported = false;
    bool solved = false, previouslyFound = false;
    // The one flag that starts true: a measurement without facts of its own is not hidden through
    // its checklist.
    bool checklistShown = true;
    // The window hands these out only for the range types that ask for entity names.
    QString firstName, secondName;
    int processDirection = 0;
    double value = 0.0;
};

// Makes the measurement index usable as a QHash key. Members that are left out cost collisions at
// most, since equality decides in the end.
inline uint qHash(const meas_index_struc& i, uint seed = 0) {
    return ::qHash(i.chkid * 7919 + i.action_ind * 104729 + i.category_ind * 31 + i.meas_layer_ind, seed);
}

// Answers the model's questions from a table that a test fills, and records how it was asked.
// Facts can be changed after loading and take effect with the next question.
class FakeWindow : public IResultWindow {
public:
    QHash<meas_index_struc, MeasFacts> facts;
    int minDisplayedSeverity = 3;
    int filterInfoCalls = 0;
    // Starts at a value that no test expects, so a filter pass that never reached the window is
    // noticed.
    int lastRangeType = -99;

    void measurementFilterInfo(meas_index_struc* index, QPoint& point, bool* viewed, bool* toBeFixed, bool* ignored,
                               bool* reported, bool* solved, bool* previouslyFound, bool* showChklist, int rangeType,
                               QString* lowText, QString* highText, int* processDirection) override {
        ++filterInfoCalls;
        lastRangeType = rangeType;
        // value() answers default facts for an unknown index and does not insert an entry.
        const MeasFacts f = facts.value(*index);
        point = f.location;
        *viewed = f.viewed;
        *toBeFixed = f.toBeFixed;
        *ignored = f.ignored;
        *reported = f.reported;
        *solved = f.solved;
        *previouslyFound = f.previouslyFound;
        *showChklist = f.checklistShown;
        // For other range types the two texts stay untouched. The pointers are tested because a
        // caller may pass none.
        if (rangeType == 5 || (rangeType >= 8 && rangeType <= 12)) {
            if (lowText) *lowText = f.firstName;
            if (highText) *highText = f.secondName;
        }
        *processDirection = f.processDirection;
    }
    int getMinDisplayedSeverity(int* severity) override {
        *severity = minDisplayedSeverity;
        return 0;
    }
    double getMeasValue(meas_index_struc* index) override { return facts.value(*index).value; }
};

// A host feature record with its texts kept alive.
class Feature {
public:
    // All zero means not valid, empty fixed texts and null pointers, which is how a feature
    // without data looks to the model.
    Feature() { std::memset(&mRecord, 0, sizeof mRecord); }
    Feature& symbol(const char* s) { return setFixed(mRecord.symbol_name, sizeof mRecord.symbol_name, s); }
    Feature& net(const char* s) { return setFixed(mRecord.net_name, sizeof mRecord.net_name, s); }
    Feature& package(const char* s) { return setPointer(mRecord.package_name, s); }
    Feature& refdes(const char* s) { return setPointer(mRecord.refdes, s); }
    Feature& partNumber(const char* s) { return setPointer(mRecord.part_number, s); }
    Feature& compType(const char* s) { return setPointer(mRecord.comp_type, s); }
    // The pointer leads into this object, so the Feature has to outlive the call that uses it.
    const sres_meas_feature_info_struc* record() const { return &mRecord; }

private:
    // Copies at most size - 1 characters. The last byte keeps its zero from the constructor, so a
    // long text is cut but still terminated, and strncpy's padding wipes the rest of a longer text
    // set before.
    Feature& setFixed(char* field, size_t size, const char* s) {
        mRecord.valid = 1;
        std::strncpy(field, s, size - 1);
        return *this;
    }
    // Each string has its own heap object. Stored directly in the vector, short strings would move
    // when it grows and the record's pointers would dangle.
    Feature& setPointer(const char*& field, const char* s) {
        mRecord.valid = 1;
        mTexts.push_back(std::make_unique<std::string>(s));
        field = mTexts.back()->c_str();
        return *this;
    }
    sres_meas_feature_info_struc mRecord;
    std::vector<std::unique_ptr<std::string>> mTexts;
};

// The load values of one measurement.
struct Load {
    int checklistId = 1;
    QString checklistName = QStringLiteral("CL");
    bool reportable = true;
    int actionIndex = 1;
    QString actionName = QStringLiteral("Act");
    int categoryIndex = 1;
    // Action and category joined by a line break; tests that rename the category change this text
    // along with it.
    QString innerName = QStringLiteral("Act\nSpacing");
    QString categoryName = QStringLiteral("Spacing");
    int weight = 10;
    int layerId = 1;
    QString layerName = QStringLiteral("top");
    int layerIndex = 1;
    int measLayerIndex = 0;
    int severity = 0;
    const Feature* first = nullptr;
    const Feature* second = nullptr;

    // The index under which the model looks this measurement up. Tests that need several results
    // change measLayerIndex to get distinct keys.
    meas_index_struc key() const { return {checklistId, actionIndex, categoryIndex, -1, layerIndex, measLayerIndex}; }
};

class ModelTest : public HostTest {
protected:
    // The models go first because their rows refer to payloads they do not own.
    void TearDown() override {
        models.clear();
        qDeleteAll(payloads);
        payloads.clear();
        HostTest::TearDown();
    }

    // All models of a test share one window and one name manager, like the views of a page. The
    // vector holds pointers, so an answered model stays put when more are made.
    DataModel* newModel() {
        models.push_back(std::make_unique<DataModel>(&window, &diMan));
        return models.back().get();
    }

    // Adds a measurement to a model; the test owns the payload, as the page does.
    MeasData* add(DataModel* model, ViewType view, const Load& l, MeasData* shared = nullptr) {
        MeasData* m = model->addMeasurement(
            view, l.checklistId, l.checklistName, l.reportable, l.actionIndex, l.actionName, l.categoryIndex,
            l.innerName, l.categoryName, l.weight, l.layerId, l.layerName, l.layerIndex, l.measLayerIndex, l.severity,
            false, shared, l.first ? l.first->record() : nullptr, l.second ? l.second->record() : nullptr);
        // A shared payload is in the list already; a second entry would delete it twice.
        if (!shared && m) payloads.append(m);
        return m;
    }

    // The display names from the top down to the parent of the first measurement below index.
    static QStringList pathToFirstMeasurement(const QAbstractItemModel& model, QModelIndex index = QModelIndex()) {
        QStringList names;
        while (model.rowCount(index) > 0) {
            index = model.index(0, 0, index);
            // A name is taken only if there are rows below it, which leaves out the measurement
            // itself.
            if (model.rowCount(index) > 0) names << model.data(index).toString();
        }
        return names;
    }

    // Turns an InternalException into its number, and no exception into 0. Other exceptions pass
    // through and fail the test.
    static int statusOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const InternalException& e) {
            return e.getErrNumber();
        }
        return 0;
    }

    // Window and names are declared before the models, so they are destroyed after them.
    FakeWindow window;
    DiMan diMan;
    std::vector<std::unique_ptr<DataModel>> models;
    QList<MeasData*> payloads;
};
