// The ERF rule model of one checklist action in three tabs: parameters, variables and ranges.
#pragma once

#include "setup/jov_erfmodels.h"
#include "ui_jov_erfview.h"

#include <QWidget>

class ERFData;
class ERFRangeHeaderView;
class QSortFilterProxyModel;

class ERFViewer : public QWidget {
    Q_OBJECT
public:
    explicit ERFViewer(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ERFViewer() override;

    // Reads and shows one model; a step id of -1 (no step) reads it in the default units.
    // Failures are shown in an error box; the tables stay empty then. Throws nothing.
    void setErfModel(int stepId, int checklistId, int actionIndex, const char* modelName);
    void clear();
    // Where parameter edits go; without a handler the Value column is read-only.
    void setParamCommitHandler(ErfParamTableModel::CommitHandler handler);

    bool hasModel() const { return mErfData != nullptr; }
    int checklistId() const { return mChecklistId; }
    int actionIndex() const { return mActionIndex; }
    QString modelName() const { return mModelName; }
    // The units the model shown was read in (gen_units_enum); -1 when none is shown.
    int units() const { return mUnits; }
    ErfParamTableModel* paramModel() const { return mParamModel; }
    ErfVarTableModel* varModel() const { return mVarModel; }
    ErfRangeTableModel* rangeModel() const { return mRangeModel; }
    QSortFilterProxyModel* rangeProxy() const { return mRangeProxy; }
    ERFRangeHeaderView* rangeHeader() const { return mRangeHeader; }
    Ui_ERFViewer& form() { return mUi; }

signals:
    // A parameter's value in use was changed and accepted.
    void paramValueChanged(QString name, QString value);

public slots:
    // Filters the range table on one column; an empty pattern shows every row.
    void selectionChanged(int col, const QString& regex);

private:
    void setupRangesTable();
    void setupParamsTable();
    void setupVarsTable();
    void emptyTables();
    bool readErfModel();
    void fillTables();

    Ui_ERFViewer mUi;
    int mChecklistId = 0;
    int mActionIndex = 0;
    int mStepId = -1;
    int mUnits = -1;
    ERFData* mErfData = nullptr;
    QString mModelName;
    ErfRangeTableModel* mRangeModel = nullptr;
    ErfParamTableModel* mParamModel = nullptr;
    ErfVarTableModel* mVarModel = nullptr;
    QSortFilterProxyModel* mRangeProxy = nullptr;
    ERFRangeHeaderView* mRangeHeader = nullptr;
};
