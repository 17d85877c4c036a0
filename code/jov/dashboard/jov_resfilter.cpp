#include "dashboard/jov_resfilter.h"

#include "model/jov_diman.h"
#include "panes/jov_panetext.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

// The module's view table, made by the first bar and kept until the module is unloaded.
QHash<int, ResultFilter::ViewDef>& viewDefs() {
    static QHash<int, ResultFilter::ViewDef> table;
    return table;
}

// Null for a view the table lacks. The table is filled once, so its entries stay where they are.
ResultFilter::ViewDef* findViewDef(ViewType view) {
    const auto it = viewDefs().find(int(view));
    return it == viewDefs().end() ? nullptr : &it.value();
}

QHash<int, int>& viewEntityTypes() {
    static QHash<int, int> table;
    return table;
}

struct ViewRow {
    ViewType view;
    const char* name;
    const char* treePath;
    bool entity;
};

const ViewRow kViewRows[] = {
    {ViewType::Default, "@$@#jov_resfilter@$@#GENERAL@$@#35@$@#Default view",
     "@$@#jov_resfilter@$@#GENERAL@$@#35@$@#checklist->action->category", false},
    {ViewType::Package, "@$@#jov_resfilter@$@#GENERAL@$@#38@$@#Package view",
     "@$@#jov_resfilter@$@#GENERAL@$@#38@$@#package->category", true},
    {ViewType::RefDes, "@$@#jov_resfilter@$@#GENERAL@$@#41@$@#RefDes view",
     "@$@#jov_resfilter@$@#GENERAL@$@#41@$@#refdes->category", true},
    {ViewType::Padstack, "@$@#jov_resfilter@$@#GENERAL@$@#44@$@#Padstack view",
     "@$@#jov_resfilter@$@#GENERAL@$@#44@$@#padstack->category", true},
    {ViewType::Net, "@$@#jov_resfilter@$@#GENERAL@$@#47@$@#Net view",
     "@$@#jov_resfilter@$@#GENERAL@$@#47@$@#net->category", true},
    {ViewType::CompType, "@$@#jov_resfilter@$@#GENERAL@$@#50@$@#Pkg. type view",
     "@$@#jov_resfilter@$@#GENERAL@$@#50@$@#component type->category", true},
    {ViewType::PartNum, "@$@#jov_resfilter@$@#GENERAL@$@#53@$@#Part number view",
     "@$@#jov_resfilter@$@#GENERAL@$@#53@$@#part number->category", true},
    {ViewType::Category, "@$@#jov_resfilter@$@#GENERAL@$@#56@$@#Category view",
     "@$@#jov_resfilter@$@#GENERAL@$@#56@$@#category->action", false},
    {ViewType::NetlistCategory, "@$@#jov_resfilter@$@#GENERAL@$@#59@$@#Category view",
     "@$@#jov_resfilter@$@#GENERAL@$@#59@$@#category->net", false},
};

}  // namespace

ResultFilter::ResultFilter(QWidget* parent) : QFrame(parent) {
    qRegisterMetaType<ViewType>("ViewType");
    qRegisterMetaType<OrderType>("OrderType");
    qRegisterMetaType<RevisionCompareMode>("RevisionCompareMode");
    qRegisterMetaType<FlagFilterOptions>("FlagFilterOptions");
    qRegisterMetaType<ItemDataType>("ItemDataType");
    mUi.setupUi(this);
    mRefreshing = true;
    setupFilters();
}

void ResultFilter::setupViewTables() {
    if (!viewDefs().isEmpty()) return;
    for (const ViewRow& row : kViewRows) {
        ViewDef def;
        def.name = jov::catalogueText(row.name);
        def.treePath = jov::catalogueText(row.treePath);
        def.usableAsEntityFilter = row.entity;
        viewDefs().insert(int(row.view), def);
    }
    viewEntityTypes() = {{int(ViewType::Package), Package},   {int(ViewType::RefDes), RefDes},
                         {int(ViewType::Padstack), Padstack}, {int(ViewType::Net), Net},
                         {int(ViewType::CompType), CompType}, {int(ViewType::PartNum), Partnumber}};
}

const ResultFilter::ViewDef* ResultFilter::viewDef(ViewType view) {
    setupViewTables();
    return findViewDef(view);
}

int ResultFilter::entityTypeOf(ViewType view) {
    setupViewTables();
    return viewEntityTypes().value(int(view), -1);
}

void ResultFilter::setupFilters() {
    setupViewTables();
    mUi.revCmpModeComboBox->addItem(jov::catalogueText("@$@#jov_resfilter@$@#GENERAL@$@#71@$@#Current"),
                                    QVariant::fromValue(Current));
    mUi.revCmpModeComboBox->addItem(jov::catalogueText("@$@#jov_resfilter@$@#GENERAL@$@#72@$@#New"),
                                    QVariant::fromValue(New));
    mUi.revCmpModeComboBox->addItem(jov::catalogueText("@$@#jov_resfilter@$@#GENERAL@$@#73@$@#Unsolved"),
                                    QVariant::fromValue(Unsolved));
    mUi.revCmpModeComboBox->addItem(jov::catalogueText("@$@#jov_resfilter@$@#GENERAL@$@#74@$@#Solved"),
                                    QVariant::fromValue(Solved));
    mUi.orderComboBox->addItem(jov::catalogueText("@$@#jov_resfilter@$@#GENERAL@$@#77@$@#Weight order"),
                               QVariant::fromValue(OrderByWeight));
    mUi.orderComboBox->addItem(jov::catalogueText("@$@#jov_resfilter@$@#GENERAL@$@#78@$@#Alphabetical order"),
                               QVariant::fromValue(OrderAlphabetical));
    // Letters, digits, underscores and the wildcard only.
    mUi.filterValueComboBox->lineEdit()->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[\\w*]*")), this));
    mDiMan = nullptr;
}

void ResultFilter::init(IPageServices* /*window*/, const QList<int>& views, DiMan* names) {
    mDiMan = names;
    const bool refreshing = mRefreshing;
    mRefreshing = true;
    mUi.viewComboBox->clear();
    // Emptied too, so that a repeated init does not list the entity views twice.
    mUi.filterComboBox->clear();
    for (int view : views) addView(static_cast<ViewType>(view));
    mRefreshing = refreshing;
}

void ResultFilter::addView(ViewType view) {
    const ViewDef* def = viewDef(view);
    if (!def) return;
    mUi.viewComboBox->addItem(def->name, QVariant::fromValue(view));
    if (def->usableAsEntityFilter) mUi.filterComboBox->addItem(def->name, QVariant::fromValue(view));
}

ViewType ResultFilter::viewOf(const QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count()) return static_cast<ViewType>(0);
    return combo->itemData(index).value<ViewType>();
}

void ResultFilter::reapplyFilter() {
    mRefreshing = true;
    applyEntityChoice(mUi.filterComboBox->currentIndex());
    emitCurrentOrder();
    mRefreshing = false;
}

void ResultFilter::emitCurrentOrder() {
    const QVariant order = mUi.orderComboBox->currentData();
    if (order.isValid()) emit orderChanged(order.value<OrderType>());
}

ViewType ResultFilter::currentView() const { return viewOf(mUi.viewComboBox, mUi.viewComboBox->currentIndex()); }

void ResultFilter::setCurrentView(ViewType view) {
    const int index = mUi.viewComboBox->findData(QVariant::fromValue(view));
    if (index >= 0) mUi.viewComboBox->setCurrentIndex(index);
}

void ResultFilter::getFilterSettings(ResultFilterState& state, OrderType& order) const {
    const QVariant mode = mUi.revCmpModeComboBox->currentData();
    if (mode.isValid()) state.revisionCompareMode = mode.value<RevisionCompareMode>();
    const QVariant orderData = mUi.orderComboBox->currentData();
    if (orderData.isValid()) order = orderData.value<OrderType>();
}

void ResultFilter::setRevisionCompareVisible(bool visible) { mUi.revCmpModeComboBox->setVisible(visible); }

void ResultFilter::applyEntityChoice(int index) {
    if (index < 0 || index >= mUi.filterComboBox->count()) return;
    const ViewType view = viewOf(mUi.filterComboBox, index);
    const int entityType = entityTypeOf(view);
    const ViewDef* def = viewDef(view);
    if (entityType < 0 || !def) return;
    const bool wasRefreshing = mRefreshing;
    mRefreshing = true;
    mUi.filterValueComboBox->clear();
    if (mDiMan) mUi.filterValueComboBox->addItems(mDiMan->itemNames(static_cast<ItemDataType>(entityType)));
    mUi.filterValueComboBox->setEditText(def->lastFilterValue);
    mRefreshing = wasRefreshing;
    if (!wasRefreshing) emit entityFilterChanged(static_cast<ItemDataType>(entityType), def->lastFilterValue);
}

bool ResultFilter::currentEntityFilter(ItemDataType* type, QString* pattern) const {
    const int index = mUi.filterComboBox->currentIndex();
    if (index < 0) return false;
    const ViewType view = viewOf(mUi.filterComboBox, index);
    const int entityType = entityTypeOf(view);
    if (entityType < 0 || !viewDef(view)) return false;
    QString text = mUi.filterValueComboBox->currentText();
    // "None" stands for no value; the field keeps showing it.
    if (text == QLatin1String("None")) text.clear();
    *type = static_cast<ItemDataType>(entityType);
    *pattern = text;
    return true;
}

void ResultFilter::applyFilterValue() {
    ItemDataType type = Measurement;
    QString text;
    if (!currentEntityFilter(&type, &text)) return;
    findViewDef(viewOf(mUi.filterComboBox, mUi.filterComboBox->currentIndex()))->lastFilterValue = text;
    emit entityFilterChanged(type, text);
}

void ResultFilter::on_viewComboBox_currentIndexChanged(int itemIndex) {
    if (mRefreshing) return;
    const ViewType view = viewOf(mUi.viewComboBox, itemIndex);
    const ViewDef* def = viewDef(view);
    if (int(view) == 0 || !def) return;
    mUi.viewComboBox->setToolTip(def->treePath);
    emit viewChanged(view);
    applyFilterValue();
    emitCurrentOrder();
}

void ResultFilter::on_orderComboBox_currentIndexChanged(int itemIndex) {
    if (mRefreshing || itemIndex < 0) return;
    emit orderChanged(mUi.orderComboBox->itemData(itemIndex).value<OrderType>());
}

void ResultFilter::on_revCmpModeComboBox_currentIndexChanged(int itemIndex) {
    if (mRefreshing || itemIndex < 0) return;
    emit RevCmpModeChanged(mUi.revCmpModeComboBox->itemData(itemIndex).value<RevisionCompareMode>());
}

void ResultFilter::on_filterComboBox_currentIndexChanged(int itemIndex) {
    if (mRefreshing) return;
    applyEntityChoice(itemIndex);
}

void ResultFilter::on_filterValueComboBox_editTextChanged(const QString& /*newText*/) {
    if (mRefreshing) return;
    applyFilterValue();
}
