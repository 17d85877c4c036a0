// The editor library's ERF rule model of one checklist action: its parameters, variables and
// ranges, as EBoardView::readErfData hands it over. The model owns its items.
#pragma once

#include "host_api.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <utility>
#include <vector>

// Data types of a parameter: 0 a set of possible values joined by ";", 1 an integer, 2 a real
// number, 4 one of the possible values, 5 one of them or free text, 3 (any other) free text.
class HOST_API ERFDataType {
public:
    enum Type { Set = 0, Integer = 1, Real = 2, Text = 3, Choice = 4, ChoiceOrText = 5 };
    explicit ERFDataType(int type = Text) : mType(type) {}
    int getType() const { return mType; }
    int getMinimum() const { return mMinimum; }
    int getMaximum() const { return mMaximum; }
    double getDoubleMinimum() const { return mDoubleMinimum; }
    double getDoubleMaximum() const { return mDoubleMaximum; }
    QStringList getPossibleValues() const { return mPossibleValues; }

    void setIntRange(int minimum, int maximum) {
        mMinimum = minimum;
        mMaximum = maximum;
    }
    void setDoubleRange(double minimum, double maximum) {
        mDoubleMinimum = minimum;
        mDoubleMaximum = maximum;
    }
    void setPossibleValues(const QStringList& values) { mPossibleValues = values; }
    // A real number that is a length, kept in its model's units and shown in the viewer's.
    bool isLength() const { return mLength; }
    void setLength(bool length) { mLength = length; }

private:
    int mType;
    bool mLength = false;
    int mMinimum = -2147483647;
    int mMaximum = 2147483647;
    double mDoubleMinimum = -1e300;
    double mDoubleMaximum = 1e300;
    QStringList mPossibleValues;
};

class HOST_API ERFParam {
public:
    ERFParam(const QString& name, const QString& text, const QString& value, const ERFDataType& type)
        : mName(name), mText(text), mValue(value), mCurrentValue(value), mType(type) {}
    QString getName() const { return mName; }
    QString getText() const { return mText; }
    QString getValue() const { return mValue; }
    QString getCurrentValue() const { return mCurrentValue; }
    void setCurrentValue(const QString& value) { mCurrentValue = value; }
    ERFDataType* getType() { return &mType; }

private:
    QString mName;
    QString mText;
    QString mValue;
    QString mCurrentValue;
    ERFDataType mType;
};

class HOST_API ERFVar {
public:
    ERFVar(const QString& name, const QString& value) : mName(name), mValue(value) {}
    QString getName() const { return mName; }
    QString getValue() const { return mValue; }

private:
    QString mName;
    QString mValue;
};

// Range types: 0 all red, 1 all yellow, 2 all green, 3 all blue, 4 increasing, 5 decreasing,
// 7 blank.
class HOST_API ERFRange {
public:
    struct Fields {
        QString category, name, area, class1, class2, sides, description;
        int type = 7;
        bool length = false;  // the numbers of the description are lengths in the model's units
    };
    explicit ERFRange(const Fields& fields) : mFields(fields) {}
    QString getCategory() const { return mFields.category; }
    QString getName() const { return mFields.name; }
    QString getArea() const { return mFields.area; }
    QString getClass1() const { return mFields.class1; }
    QString getClass2() const { return mFields.class2; }
    QString getSides() const { return mFields.sides; }
    QString getRangeDescription() const { return mFields.description; }
    int getType() const { return mFields.type; }
    const Fields& fields() const { return mFields; }

private:
    Fields mFields;
};

class HOST_API ERFData {
public:
    explicit ERFData(const QString& name = QString()) : mName(name) {}
    ERFData(const ERFData&) = delete;
    ERFData& operator=(const ERFData&) = delete;
    QString getName() const { return mName; }
    // The units of the model's lengths (gen_units_enum); -1 when it has none.
    int getUnits() const { return mUnits; }
    void setUnits(int units) { mUnits = units; }
    QList<ERFParam*> getParams() const;
    QList<ERFVar*> getVars() const;
    QList<ERFRange*> getRanges() const;

    ERFParam* addParam(const ERFParam& param);
    void addVar(const ERFVar& var);
    void addRange(const ERFRange& range);

private:
    QString mName;
    int mUnits = -1;
    std::vector<std::unique_ptr<ERFParam>> mParams;
    std::vector<std::unique_ptr<ERFVar>> mVars;
    std::vector<std::unique_ptr<ERFRange>> mRanges;
};

namespace host {

// The contents of one ERF file: the action kind it describes and its models in file order.
struct ErfFile {
    QString action;
    QString title;
    std::vector<std::unique_ptr<ERFData>> models;
    const ERFData* model(const QString& name) const;
};

// Parses the bytes of an ERF file: readable text ("*.erf"), or that text in the host's packed
// form ("*.erfz", gen__compress_gzip_buffer). False with a message naming the line for a damaged
// file; nothing is kept of it then.
HOST_API bool parseErfFile(const QByteArray& bytes, ErfFile* out, QString* error);
// Reads and parses a file.
HOST_API bool readErfFile(const QString& path, ErfFile* out, QString* error);

// ---- Lengths in the user's units ----
// A model keeps its lengths in its own units; the viewer shows them in the units of the step's
// editor page, and an edited value comes back in those units. mil and micron are the systems:
// a code of 0 or 10 is mil, 1 or 11 micron, anything else none (-1).
HOST_API int lengthUnits(int code);
// "mil" or "um", as the board viewer labels its lengths.
HOST_API QString lengthUnitsLabel(int units);
// Decimals of a length as the viewer shows it (the real editor's precision) and as a converted
// edit is stored (fine enough that showing it again gives back what was typed).
constexpr int kShownLengthDecimals = 3;
constexpr int kStoredLengthDecimals = 6;
// A length typed in `from` units, in `to` units rounded to `decimals` places with trailing zeros
// dropped. Same units, or a text that is no number (empty, a word), come back as they stand.
HOST_API QString convertLength(const QString& text, int from, int to, int decimals);
// Every unsigned number in a text converted as above; signs, words and separators stay.
HOST_API QString convertLengthsInText(const QString& text, int from, int to, int decimals);

// A copy of a model shown in `units`: current values from `values` (name, value in the model's
// units; parameters not among them keep the model's value); parameter values, current values and
// bounds of lengths converted, bounds rounded outwards so that every shown value lies within
// them; the unit named after a length's label and after a length range's description.
HOST_API std::unique_ptr<ERFData> modelInUnits(const ERFData& model,
                                               const std::vector<std::pair<QString, QString>>& values, int units);
// A parameter value written in `units`, in the model's units (it stands when the parameter is not
// a length of the model); and the other way round.
HOST_API QString storedParamValue(const ERFData& model, const QString& name, const QString& value, int units);
HOST_API QString shownParamValue(const ERFData& model, const QString& name, const QString& value, int units);

}  // namespace host
