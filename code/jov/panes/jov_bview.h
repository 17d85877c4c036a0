// The frame that holds the host's board viewer; the arrow keys, plain or with Shift, pan the board
// while the focus is inside the frame.
#pragma once

#include "ui_jov_bview.h"

#include <QFrame>

#include <array>

class EBoardView;
class QShortcut;

class BoardView : public QFrame {
    Q_OBJECT
public:
    explicit BoardView(QWidget* parent = nullptr);
    ~BoardView() override;

    // Stores the viewer and creates the arrow-key shortcuts; called once.
    void setBoardView(EBoardView* viewer);
    // The parent of the board viewer.
    QWidget* frameWidget();

public slots:
    void onDownShortcut();
    void onUpShortcut();
    void onLeftShortcut();
    void onRightShortcut();

private:
    void pan(int direction);

    Ui::boardViewerClass ui;
    EBoardView* mViewer = nullptr;
    // Down, Up, Shift+Down, Shift+Up, Left, Right, Shift+Left, Shift+Right; null until created.
    std::array<QShortcut*, 8> mShortcuts{};
};
