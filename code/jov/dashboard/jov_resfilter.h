// The filter bar of a result page: the view of the tree, the order of its items, the
// revision-compare mode and the entity filter. It filters nothing itself: its signals reach the
// result page, which sets them in its models.
#pragma once

#include "model/jov_resultfilterstate.h"
#include "model/jov_types.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QString>

#include "ui_jov_resfilter.h"

class DiMan;
class IPageServices;

class ResultFilter : public QFrame {
    Q_OBJECT
public:
    // One view of the table, shared by every bar of the module.
    struct ViewDef {
        QString name;
        QString treePath;
        bool usableAsEntityFilter = false;
        // The entity value last entered for this view, on any page of any window.
        QString lastFilterValue;
    };

    explicit ResultFilter(QWidget* parent = nullptr);

    // At every init of the page: the page's views in its order. The view and entity lists are
    // filled anew, so a repeated init lists each view once.
    void init(IPageServices* window, const QList<int>& views, DiMan* names);
    // Goes live: refills the entity values without a signal for them and sends the current order.
    void reapplyFilter();
    void emitCurrentOrder();
    // 0 when the bar lists no view.
    ViewType currentView() const;
    // Nothing when no item carries the view.
    void setCurrentView(ViewType view);
    // Only the revision-compare mode of the state and the order.
    void getFilterSettings(ResultFilterState& state, OrderType& order) const;
    // The entity filter the bar sends for its current choice; false without an entity choice.
    bool currentEntityFilter(ItemDataType* type, QString* pattern) const;
    void setRevisionCompareVisible(bool visible);

    // The module's table of views (made by the first bar), and the entity kind of an entity view
    // (-1 for the others).
    static const ViewDef* viewDef(ViewType view);
    static int entityTypeOf(ViewType view);

    QComboBox* viewComboBox() const { return mUi.viewComboBox; }
    QComboBox* orderComboBox() const { return mUi.orderComboBox; }
    QComboBox* revCmpModeComboBox() const { return mUi.revCmpModeComboBox; }
    QComboBox* filterComboBox() const { return mUi.filterComboBox; }
    QComboBox* filterValueComboBox() const { return mUi.filterValueComboBox; }

signals:
    // Never emitted by the bar: severity and flags reach the pages from the window.
    void severityChanged(int severity);
    void viewChanged(ViewType viewType);
    void RevCmpModeChanged(RevisionCompareMode revCmpMode);
    void orderChanged(OrderType orderType);
    void flagsChanged(FlagFilterOptions viewedOption, FlagFilterOptions toBeFixedOption,
                      FlagFilterOptions reportedOption, FlagFilterOptions ignoredOption);
    void entityFilterChanged(ItemDataType entityDataType, QString entityRegExp);

private slots:
    void on_revCmpModeComboBox_currentIndexChanged(int itemIndex);
    void on_orderComboBox_currentIndexChanged(int itemIndex);
    void on_filterValueComboBox_editTextChanged(const QString& newText);
    void on_filterComboBox_currentIndexChanged(int itemIndex);
    void on_viewComboBox_currentIndexChanged(int itemIndex);

private:
    static void setupViewTables();
    void setupFilters();
    void addView(ViewType view);
    void applyEntityChoice(int index);
    void applyFilterValue();
    static ViewType viewOf(const QComboBox* combo, int index);

    Ui::ResultFilterClass mUi;
    DiMan* mDiMan = nullptr;
    bool mRefreshing = true;
};
