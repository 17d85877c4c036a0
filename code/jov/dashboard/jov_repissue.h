// The issue-report pane under a result tree: the issue text of the selected node, typed or picked
// from the node's canned messages, and its priority; buttons to keep the text as a canned message
// of the node or of all nodes, to replace or delete a canned message, and to add the text as a
// comment to the selected results. It keeps no data: the result page that it serves does the work,
// and every change of the shared canned messages runs under their lock.
#pragma once

#include <QFrame>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include "ui_jov_repissue.h"

class ResultViewer;

enum IssueSeverity : int { IssueCritical = 0, IssueHigh = 1, IssueMedium = 2, IssueLow = 3 };
Q_DECLARE_METATYPE(IssueSeverity)

class ReportIssue : public QFrame {
    Q_OBJECT

public:
    explicit ReportIssue(QWidget* parent = nullptr);

    void setResultViewer(ResultViewer* viewer) { mResultViewer = viewer; }
    // The canned messages of the newly selected node (or the list after an edit). The texts are
    // shown as plain text: they come from a file that every user writes.
    void setCannedMessages(const QStringList& messages);
    void setCommentEnabled(bool on);
    QString currentText() const;
    QString currentPriorityText() const;
    // The priorities after the current one, in list order.
    QStringList lowerPriorityTexts() const;

    Ui_ReportIssueClass& form() { return mUi; }

private slots:
    void on_addPushButton_clicked();
    void on_actionAdd_Message_triggered();
    void on_addGlobalPushButton_clicked();
    void on_actionAdd_Global_Message_triggered();
    void on_updatePushButton_clicked();
    void on_actionEdit_Message_triggered();
    void on_deletePushButton_clicked();
    void on_actionDelete_Message_triggered();
    void on_addCommentPushButton_clicked();
    void on_actionAdd_Comment_triggered();
    void on_issueComboBox_currentIndexChanged(int index);
    void on_issueComboBox_editTextChanged(const QString& text);
    void onIssueActivated(int index);

private:
    void updateButtons();
    void addMessage(bool global);
    void updateMessage();
    void deleteMessage();
    void addComment();
    bool lockCannedMessages();
    void unlockCannedMessages();
    bool isListed(const QString& text) const;
    // Runs a worker inside the slot guard.
    template <class Worker>
    void run(Worker worker);

    Ui_ReportIssueClass mUi;
    ResultViewer* mResultViewer = nullptr;
    bool mRefilling = false;
    bool mCommentEnabled = false;
    // The message the user picked last (-1: none since the last refill): Update replaces it.
    int mPicked = -1;
};
