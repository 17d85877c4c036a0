/*
 * Lets the user type or pick a canned message with a severity, and add, replace or delete it or
 * file it as a comment. Buttons and menu actions enter through slots that run a worker inside
 * jov::guardSlot. Adding, replacing and deleting take the message lock from the result viewer
 * first and give it back on leaving; a comment takes no lock. Two members tie the steps together:
 * mPicked holds the list entry that Update replaces, and mRefilling silences the combo box slots
 * while the code itself changes the list.
 */
#include "dashboard/jov_repissue.h"

#include "base/jov_msgbox.h"
#include "dashboard/jov_res.h"
#include "panes/jov_panetext.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>

#include <utility>

namespace {

// Builds a catalogue key from the line and the English text: 13 and "Critical" give
// "@$@#jov_repissue@$@#GENERAL@$@#13@$@#Critical". The text is filled in last, so a percent sign
// in it is not taken for a placeholder. It is read as Latin-1.
QString issueText(int line, const char* text) {
    return jov::catalogueText(QStringLiteral("@$@#jov_repissue@$@#GENERAL@$@#%1@$@#%2")
                                  .arg(line)
                                  .arg(QString::fromLatin1(text))
                                  .toLocal8Bit()
                                  .constData());
}

}  // namespace

ReportIssue::ReportIssue(QWidget* parent) : QFrame(parent) {
    qRegisterMetaType<IssueSeverity>("IssueSeverity");
    if (objectName().isEmpty()) setObjectName(QStringLiteral("ReportIssueClass"));
    // setupUi connects the slots named on_object_signal by name, so renaming a widget or such a
    // slot on one side only breaks the link without a compile error.
    mUi.setupUi(this);
    mUi.issueSeverityComboBox->clear();
    // The entries must stay in falling order of severity, because lowerPriorityTexts takes
    // whatever follows the current entry as lower.
    mUi.issueSeverityComboBox->addItem(issueText(13, "Critical"), QVariant::fromValue(IssueCritical));
    mUi.issueSeverityComboBox->addItem(issueText(14, "High"), QVariant::fromValue(IssueHigh));
    mUi.issueSeverityComboBox->addItem(issueText(15, "Medium"), QVariant::fromValue(IssueMedium));
    mUi.issueSeverityComboBox->addItem(issueText(16, "Low"), QVariant::fromValue(IssueLow));
    mUi.issueSeverityComboBox->setCurrentIndex(0);
    // A picked message is what Update replaces; a refill forgets the pick.
    connect(mUi.issueComboBox, QOverload<int>::of(&QComboBox::activated), this, &ReportIssue::onIssueActivated);
    updateButtons();
    for (QAction* action : {mUi.actionAdd_Message, mUi.actionAdd_Global_Message, mUi.actionEdit_Message,
                            mUi.actionDelete_Message, mUi.actionAdd_Comment})
        mUi.issueComboBox->addAction(action);
    // The icon-only buttons are named as the field's menu entries that do the same.
    const std::pair<QPushButton*, QAction*> buttons[] = {{mUi.addPushButton, mUi.actionAdd_Message},
                                                         {mUi.addGlobalPushButton, mUi.actionAdd_Global_Message},
                                                         {mUi.updatePushButton, mUi.actionEdit_Message},
                                                         {mUi.deletePushButton, mUi.actionDelete_Message},
                                                         {mUi.addCommentPushButton, mUi.actionAdd_Comment}};
    for (const auto& [button, action] : buttons) button->setAccessibleName(action->iconText());
}

// Takes member functions without parameters; addMessage needs its flag, so its slots call
// guardSlot with a lambda of their own.
template <class Worker>
void ReportIssue::run(Worker worker) {
    jov::guardSlot(this, [&] { (this->*worker)(); });
}

void ReportIssue::on_addPushButton_clicked() {
    jov::guardSlot(this, [this] { addMessage(false); });
}
void ReportIssue::on_actionAdd_Message_triggered() {
    jov::guardSlot(this, [this] { addMessage(false); });
}
void ReportIssue::on_addGlobalPushButton_clicked() {
    jov::guardSlot(this, [this] { addMessage(true); });
}
void ReportIssue::on_actionAdd_Global_Message_triggered() {
    jov::guardSlot(this, [this] { addMessage(true); });
}
void ReportIssue::on_updatePushButton_clicked() { run(&ReportIssue::updateMessage); }
void ReportIssue::on_actionEdit_Message_triggered() { run(&ReportIssue::updateMessage); }
void ReportIssue::on_deletePushButton_clicked() { run(&ReportIssue::deleteMessage); }
void ReportIssue::on_actionDelete_Message_triggered() { run(&ReportIssue::deleteMessage); }
void ReportIssue::on_addCommentPushButton_clicked() { run(&ReportIssue::addComment); }
void ReportIssue::on_actionAdd_Comment_triggered() { run(&ReportIssue::addComment); }

// Index -1 means that no entry is selected and is skipped here; a change of the text itself
// arrives through the editTextChanged slot.
void ReportIssue::on_issueComboBox_currentIndexChanged(int index) {
    if (index >= 0 && !mRefilling) updateButtons();
}

void ReportIssue::on_issueComboBox_editTextChanged(const QString&) {
    if (!mRefilling) updateButtons();
}

// The activated signal comes from a user's choice and not from setCurrentIndex, so code that moves
// the selection has to set mPicked itself.
void ReportIssue::onIssueActivated(int index) {
    if (!mRefilling) mPicked = index;
}

// Case counts: with "Gap small" in the list, "gap small" is a new message.
bool ReportIssue::isListed(const QString& text) const {
    return mUi.issueComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) >= 0;
}

// Text that is not listed enables both adds and Update, listed text enables Delete, and an empty
// field disables them all. With "Gap small" listed, typing "Gap small 2" turns Delete off and Add
// on. Comment needs only some text and mCommentEnabled.
void ReportIssue::updateButtons() {
    const QString text = mUi.issueComboBox->currentText();
    const bool listed = !text.isEmpty() && isListed(text);
    const bool add = !text.isEmpty() && !listed;
    for (QPushButton* b : {mUi.addPushButton, mUi.addGlobalPushButton, mUi.updatePushButton}) b->setEnabled(add);
    for (QAction* a : {mUi.actionAdd_Message, mUi.actionAdd_Global_Message, mUi.actionEdit_Message}) a->setEnabled(add);
    mUi.deletePushButton->setEnabled(listed);
    mUi.actionDelete_Message->setEnabled(listed);
    const bool comment = mCommentEnabled && !text.isEmpty();
    mUi.addCommentPushButton->setEnabled(comment);
    mUi.actionAdd_Comment->setEnabled(comment);
}

void ReportIssue::addMessage(bool global) {
    // Copied before the lock is taken, because the lock may reload the list and a refill can clear
    // the field.
    const QString text = currentText().trimmed();
    if (text.isEmpty() || !mResultViewer || !lockCannedMessages()) return;
    // The lock is given back on every path, a failed add included.
    struct Unlock {
        ReportIssue* pane;
        ~Unlock() { pane->unlockCannedMessages(); }
    } unlock{this};
    // Checked again although the button was enabled: the buttons judge the untrimmed text, so "Gap
    // " counts as new while "Gap" is listed, and the lock may have brought in the same message.
    if (!isListed(text)) {
        if (global)
            mResultViewer->addIssueToGroup(text);
        else
            mResultViewer->addIssueToCurrent(text);
    }
    mUi.issueComboBox->setEditText(text);
    updateButtons();
}

void ReportIssue::updateMessage() {
    // Update needs an earlier pick to know what to replace; after a refill mPicked is -1 and
    // nothing happens.
    if (mPicked < 0 || mPicked >= mUi.issueComboBox->count() || !mResultViewer) return;
    // Both texts are read before locking, since a reload would reset mPicked and could clear the
    // field. Picking "Gap small" and typing "Gap too small" sends exactly this pair to editIssue.
    const QString oldText = mUi.issueComboBox->itemText(mPicked);
    const QString newText = currentText().trimmed();
    if (newText.isEmpty() || !lockCannedMessages()) return;
    struct Unlock {
        ReportIssue* pane;
        ~Unlock() { pane->unlockCannedMessages(); }
    } unlock{this};
    mResultViewer->editIssue(oldText, newText);
    // The edited message becomes the new pick, so a second Update replaces the new text and not
    // the old one.
    const int found = mUi.issueComboBox->findText(newText, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        mUi.issueComboBox->setCurrentIndex(found);
        mPicked = found;
    }
    updateButtons();
}

void ReportIssue::deleteMessage() {
    // Not trimmed, unlike in the other workers, because the text has to equal a list entry
    // exactly.
    const QString text = currentText();
    if (text.isEmpty() || !isListed(text) || !mResultViewer || !lockCannedMessages()) return;
    struct Unlock {
        ReportIssue* pane;
        ~Unlock() { pane->unlockCannedMessages(); }
    } unlock{this};
    // The lock may have reloaded the list: looked up again.
    const int found = mUi.issueComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (found >= 0) {
        // Removing the entry changes selection and text; the flag holds the slots back so that the
        // buttons are worked out once, at the end.
        mRefilling = true;
        mUi.issueComboBox->removeItem(found);
        mRefilling = false;
        // Later entries move up by one, so a kept index could point at a different message.
        mPicked = -1;
        mResultViewer->removeIssue(text);
    }
    updateButtons();
}

void ReportIssue::addComment() {
    const QString text = currentText().trimmed();
    if (text.isEmpty() || !mResultViewer) return;
    mResultViewer->addComment();
    mUi.issueComboBox->setEditText(text);
    updateButtons();
}

// True obliges the caller to call unlockCannedMessages; after false there is nothing to release,
// and the user has already been told to retry.
bool ReportIssue::lockCannedMessages() {
    if (mResultViewer && mResultViewer->lockCannedMessages()) return true;
    // Puts an arrow over any busy cursor while the box waits for an answer; the restore below must
    // match it, as Qt keeps override cursors on a stack.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    QeltQMessageBox box;
    box.setIcon(QMessageBox::Information);
    box.setWindowTitle(issueText(219, "JOV Canned Messages"));
    box.setText(issueText(220, "Canned messages are being modified by another user.\nPlease retry soon."));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    QApplication::restoreOverrideCursor();
    return false;
}

void ReportIssue::unlockCannedMessages() {
    if (mResultViewer) mResultViewer->unlockCannedMessages();
}

void ReportIssue::setCannedMessages(const QStringList& messages) {
    mRefilling = true;
    // Saved before clear(), which also empties the edit field; an empty message list puts the
    // typed text back.
    const QString typed = mUi.issueComboBox->currentText();
    mUi.issueComboBox->clear();
    if (messages.isEmpty()) {
        mUi.issueComboBox->setEditText(typed);
    } else {
        mUi.issueComboBox->addItems(messages);
        // Filling an empty combo box selects its first entry, so the selection and its text are
        // removed to leave the field blank.
        mUi.issueComboBox->setCurrentIndex(-1);
        mUi.issueComboBox->clearEditText();
    }
    mPicked = -1;
    mRefilling = false;
    updateButtons();
}

// The flag is kept because updateButtons needs it again at each later change of the text.
void ReportIssue::setCommentEnabled(bool on) {
    mCommentEnabled = on;
    const bool enabled = on && !mUi.issueComboBox->currentText().isEmpty();
    mUi.addCommentPushButton->setEnabled(enabled);
    mUi.actionAdd_Comment->setEnabled(enabled);
}

QString ReportIssue::currentText() const { return mUi.issueComboBox->currentText(); }

QString ReportIssue::currentPriorityText() const { return mUi.issueSeverityComboBox->currentText(); }

// With "High" current (index 1) the result is "Medium" and "Low"; with "Low" it is empty.
QStringList ReportIssue::lowerPriorityTexts() const {
    QStringList lower;
    for (int i = mUi.issueSeverityComboBox->currentIndex() + 1; i < mUi.issueSeverityComboBox->count(); ++i)
        lower << mUi.issueSeverityComboBox->itemText(i);
    return lower;
}
