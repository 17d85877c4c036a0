// The editor library's component searcher: a list of a step's component names; choosing one
// highlights that component on the board viewer it serves.
#pragma once

#include "host_api.h"

#include <QWidget>

class EBoardView;
class QComboBox;

class HOST_API ComponentSearcher : public QWidget {
public:
    explicit ComponentSearcher(QWidget* parent = nullptr);
    ~ComponentSearcher() override;

    // The viewer whose step's components are searched; null detaches.
    void init(EBoardView* viewer);
    // Fills the name list again from the viewer's step.
    void setCompNameComboBox();

    QComboBox* nameComboBox() const { return mNames; }

private:
    void highlightChosen(int index);

    EBoardView* mViewer = nullptr;
    QComboBox* mNames;
};
