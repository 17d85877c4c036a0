/*
 * Lists the component names of the viewer's step in an editable combo box and has the viewer
 * highlight the one chosen. The names are copied when init or setCompNameComboBox runs, so later
 * changes to the components need another call.
 */
#include "ComponentSearcher.h"

#include "EBoardView.h"
#include "host_call.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>

ComponentSearcher::ComponentSearcher(QWidget* parent) : QWidget(parent), mNames(new QComboBox(this)) {
    setObjectName(QStringLiteral("componentSearcher"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(QStringLiteral("Component:"), this));
    mNames->setEditable(true);
    // Typed text is not added, so the entries stay real components.
    mNames->setInsertPolicy(QComboBox::NoInsert);
    layout->addWidget(mNames, 1);
    connect(mNames, QOverload<int>::of(&QComboBox::activated), this, [this](int i) { highlightChosen(i); });
}

ComponentSearcher::~ComponentSearcher() = default;

void ComponentSearcher::init(EBoardView* viewer) {
    HOST_RECORD(viewer);
    mViewer = viewer;
    setCompNameComboBox();
}

void ComponentSearcher::setCompNameComboBox() {
    HOST_RECORD();
    mNames->clear();
    const host::Step* step = mViewer ? host::world().step(mViewer->getStepID()) : nullptr;
    if (!step) return;
    QStringList names;
    for (const host::Component& c : step->components) names << c.refdes;
    names.sort();
    mNames->addItems(names);
    // Filling an empty box selects its first entry; -1 leaves nothing chosen.
    mNames->setCurrentIndex(-1);
}

void ComponentSearcher::highlightChosen(int index) {
    if (mViewer && index >= 0) mViewer->highlightComponent(mNames->itemText(index));
}
