// Table models of the ERF viewer: the parameters, variables and ranges of one rule model. The rows
// point into the viewer's ERFData, which outlives them: the viewer empties the models first.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QList>
#include <QStringList>

#include <array>
#include <functional>

class ERFParam;
class ERFRange;
class ERFVar;

namespace jov {
// Roles of the viewer's drop-down lists: the check mark of a row, and what kind of row it is.
constexpr int kCheckMarkRole = Qt::UserRole;
constexpr int kFilterRowRole = Qt::UserRole + 1;
enum FilterRow { ValueRow = 0, AllRow, BlanksRow, NonBlanksRow, OkCancelRow };
}  // namespace jov

class ErfParamTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Receives a changed value in use; false refuses it, and the previous value is put back.
    using CommitHandler = std::function<bool(const QString& name, const QString& value)>;

    explicit ErfParamTableModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    void setParams(const QList<ERFParam*>& params);
    void clear();
    ERFParam* param(int row) const;
    // Without a handler the Value column is read-only: nobody would receive an edit.
    void setCommitHandler(CommitHandler handler);
    bool isEditable() const { return static_cast<bool>(mCommit); }

signals:
    // A value in use was changed and accepted.
    void paramValueChanged(QString name, QString value);

private:
    QList<ERFParam*> mParams;
    CommitHandler mCommit;
};

class ErfVarTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ErfVarTableModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setVars(const QList<ERFVar*>& vars);
    void clear();

private:
    QList<ERFVar*> mVars;
};

class ErfRangeTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Category = 0, Name, Area, Class1, Class2, Sides, Value, ColumnCount };

    explicit ErfRangeTableModel(QObject* parent = nullptr);
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    void setRanges(const QList<ERFRange*>& ranges);
    void clear();
    // The distinct texts of a column, sorted by character code.
    QStringList columnValues(int column) const;
    static QString cellText(const ERFRange* range, int column);
    // The picture of a range type; empty for a type without one.
    static QIcon rangeTypeIcon(int type);

private:
    QList<ERFRange*> mRanges;
    std::array<QStringList, ColumnCount> mValues;
};
