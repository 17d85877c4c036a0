// Host panel library: the drill tool manager of a step, a panel the host hands to a viewer window.
#pragma once

#include "host_api.h"

#include <QWidget>

class QTableWidget;

// The drill tool manager: one row per drill layer of the step with its finished tool size.
// dataChanged(true) when the user edits a size, dataChanged(false) when the sizes are saved.
class HOST_API VoskViewer : public QWidget {
    Q_OBJECT
public:
    VoskViewer(int stpid, QWidget* parent = nullptr);
    int stepId() const { return mStepId; }
    bool isChanged() const { return mChanged; }
    QWidget* parentViewer() const { return mParentViewer; }
    void setParentViewer(QWidget* viewer) { mParentViewer = viewer; }
    QTableWidget* table() const { return mTable; }
    void save();

signals:
    void dataChanged(bool changed);

private:
    void setChanged(bool changed);

    int mStepId;
    bool mChanged = false;
    QWidget* mParentViewer = nullptr;
    QTableWidget* mTable = nullptr;
};

HOST_EXTERN_C {
    // The step's drill tool manager, made by the line command "vosk_open,job=..,step=.."; fails when
    // it is not open.
    HOST_API int vosk__proxy_get_vosk(int stpid, QWidget** widget);
    HOST_API int vosk__proxy_set_parent_viewer(QWidget * widget, QWidget * viewer);
    // False while the manager holds unsaved sizes.
    HOST_API int vosk__proxy_can_close(int stpid, bool* can);
}
