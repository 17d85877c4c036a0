// The "JOV Customization" dialog: category weights and user actions of the assessment areas, the
// excluded checklists and the views of each area, edited in the assessment-area store's document
// and saved into the user, design-centre or system folder.
#pragma once

#include "ui_jov_options.h"

#include <QDialog>

class AaSortFilterProxyModel;
class CatWeightDomModel;
class ExChkSortFilterProxyModel;
class IOptionsServices;
class QAbstractButton;
class QAction;
class ViewsSortFilterProxyModel;

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    // window: the result window that is refreshed and retitled after a save (may be null).
    OptionsDialog(IOptionsServices* window, QWidget* parent, Qt::WindowFlags flags = Qt::WindowFlags());
    ~OptionsDialog() override;

    CatWeightDomModel* catWeightDomModel() const { return mCatWeightDomModel; }
    AaSortFilterProxyModel* aaFilterProxyModel() const { return mAaFilterProxyModel; }
    ExChkSortFilterProxyModel* exChkFilterProxyModel() const { return mExChkFilterProxyModel; }
    ViewsSortFilterProxyModel* viewsFilterProxyModel() const { return mViewsFilterProxyModel; }
    Ui_OptionsDialogClass& form() { return mUi; }
    bool isModified() const { return mModified; }
    bool isSaved() const { return mSaved; }

public slots:
    // Escape and every other cancel take the close road, with its question.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void on_buttonBox_clicked(QAbstractButton* button);
    void on_actionIn_User_Folder_triggered();
    void on_actionIn_Design_Center_Folder_triggered();
    void on_actionIn_System_Folder_triggered();
    void catWeightDomModel_dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight);
    void AaFilterProxyModel_itemDropped(const QModelIndex& index);
    void on_weightsTreeView_pressed(const QModelIndex& index);
    void on_actionAdd_User_Action_triggered();
    void on_actionDelete_User_Action_triggered();
    void on_actionExpand_All_triggered();
    void on_actionCollapse_All_triggered();
    void on_actionSelect_All_triggered();
    void on_viewsTreeView_clicked(const QModelIndex& index);
    void on_excludedChecklistTreeView_pressed(const QModelIndex& index);
    void on_actionChecklistAdd_triggered();
    void on_actionChecklistDelete_triggered();

private:
    void setUpModels();
    void setUpViews();
    void setUpSaveMenu(QAbstractButton* save);
    void setUpContextMenus();
    // Saves at a configuration level (16, 8, 2) through that level's menu entry.
    void saveAtLevel(int level, QAction* action);
    bool saveToFolder(const QString& folder);
    void updateSaveMenu(QAction* action, bool disable);
    bool confirmDiscard();
    void closeDialog();
    void setModified(bool modified);
    void setAllViewsChecked(bool checked);
    void expandAssessmentAreas();
    // The store reads its file again; the model and the trees follow the new document.
    void reloadStore();
    void updateWeightActions(const QModelIndex& index);
    void updateChecklistActions(const QModelIndex& index);
    QAbstractButton* saveButton() const;

    Ui_OptionsDialogClass mUi;
    IOptionsServices* mResview;
    CatWeightDomModel* mCatWeightDomModel = nullptr;
    AaSortFilterProxyModel* mAaFilterProxyModel = nullptr;
    ExChkSortFilterProxyModel* mExChkFilterProxyModel = nullptr;
    ViewsSortFilterProxyModel* mViewsFilterProxyModel = nullptr;
    // The document changed since the dialog opened or since the last save.
    bool mModified = false;
    // A save of changes happened while the dialog was open.
    bool mSaved = false;
    // The document differs from the file, changed or not: rows were added or removed.
    bool mTouched = false;
};
