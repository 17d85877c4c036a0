// ERF rule models and their file format.
//
// An ERF file is UTF-8 text, one statement a line; blank lines and lines starting with "#" are
// ignored. Fields are separated by "|"; "\|" and "\\" stand for a bar and a backslash.
//   erf 1                                       first statement: the format and its version
//   action NAME|TITLE                           the action kind the file describes
//   model NAME                                  starts a model; what follows belongs to it
//   units mil|micron                            the units of the model's lengths, before the
//                                               first of them
//   param NAME|TEXT|TYPE|VALUE[|MIN|MAX[|CHOICES]]
//        TYPE: set, int, real, length (a real number in the model's units), choice, choice_text
//        or text; MIN and MAX bound int, real and length values (empty: unbounded); CHOICES the
//        possible values joined by ";"
//   var NAME|VALUE
//   range CATEGORY|NAME|AREA|CLASS1|CLASS2|SIDES|TYPE|DESCRIPTION[|length]
//        TYPE: all_red, all_yellow, all_green, all_blue, increasing, decreasing or blank;
//        "length": the numbers of the description are lengths in the model's units
// A "*.erfz" file holds the same text in the host's packed form.
#include "ERFData.h"

#include "gen.h"

#include "gen_units.h"

#include <QFile>
#include <QRegularExpression>

#include <cmath>
#include <limits>

// The pointers are borrowed: the model owns the objects. Each object has its own allocation, so a
// pointer stays good while more parameters are added.
QList<ERFParam*> ERFData::getParams() const {
    QList<ERFParam*> list;
    for (const auto& p : mParams) list << p.get();
    return list;
}

QList<ERFVar*> ERFData::getVars() const {
    QList<ERFVar*> list;
    for (const auto& v : mVars) list << v.get();
    return list;
}

QList<ERFRange*> ERFData::getRanges() const {
    QList<ERFRange*> list;
    for (const auto& r : mRanges) list << r.get();
    return list;
}

// Stores a copy and returns the stored object, so that the caller can go on to set its current
// value, as modelInUnits does.
ERFParam* ERFData::addParam(const ERFParam& param) {
    mParams.push_back(std::make_unique<ERFParam>(param));
    return mParams.back().get();
}

void ERFData::addVar(const ERFVar& var) { mVars.push_back(std::make_unique<ERFVar>(var)); }

void ERFData::addRange(const ERFRange& range) { mRanges.push_back(std::make_unique<ERFRange>(range)); }

namespace host {

namespace {

// The limit is 67108864 bytes. It is applied to the size of the file on disk and again to the
// unpacked length that a packed file states.
constexpr size_t kMaxUnpacked = 64u << 20;  // a rule-model file is small; more is damage

// Splitting and unescaping happen in one pass, so an escaped bar is not taken for a separator:
// a\|b|c gives "a|b" and "c". The result has at least one field, even for empty text, which is why
// readStatement may use f[0] without a size check.
QStringList splitFields(const QString& text) {
    QStringList fields;
    QString field;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash makes the next character literal, whichever it is. One at the very end of
        // the text has nothing to escape and is kept.
        if (c == '\\' && i + 1 < text.size()) {
            field += text[++i];
        } else if (c == '|') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field has no bar after it. Text that ends in a bar therefore yields a final empty
    // field.
    fields << field;
    return fields;
}

// The position of a word is its type number, so the order must match the numbering of ERFDataType.
// "length" comes back as Real, and readStatement marks the difference with setLength.
int paramType(const QString& word) {
    static const char* const names[] = {"set", "int", "real", "text", "choice", "choice_text"};
    for (int i = 0; i < 6; ++i)
        if (word == QLatin1String(names[i])) return i;
    if (word == QLatin1String("length")) return ERFDataType::Real;
    return -1;
}

// Accepts "um" as a second word for micron and gives -1 for anything else.
int unitsNamed(const QString& word) {
    if (word == QLatin1String("mil")) return GEN_UNITS_MIL;
    if (word == QLatin1String("micron") || word == QLatin1String("um")) return GEN_UNITS_MICRON;
    return -1;
}

// A length can only be converted when its model says what it is measured in.
bool unitsKnown(const ERFData* model, QString* error) {
    if (model->getUnits() >= 0) return true;
    *error = QStringLiteral("a length before the model's units");
    return false;
}

// The position of a word is the type number. Number 6 has no word in the file format; its null
// entry keeps "blank" at 7 and is skipped in the search.
int rangeType(const QString& word) {
    static const char* const names[] = {"all_red",    "all_yellow", "all_green", "all_blue",
                                        "increasing", "decreasing", nullptr,     "blank"};
    for (int i = 0; i < 8; ++i)
        if (names[i] && word == QLatin1String(names[i])) return i;
    return -1;
}

// A bound: empty for none, else a number of the type.
bool readBounds(const QStringList& f, ERFDataType* type, QString* error) {
    // value() gives an empty string for a field that is not there, so a statement with four fields
    // reads as one without bounds.
    const QString minimum = f.value(4).trimmed();
    const QString maximum = f.value(5).trimmed();
    bool okMin = true;
    bool okMax = true;
    if (type->getType() == ERFDataType::Integer) {
        // The open lower end is -2147483647, one above the smallest int, so that its negation
        // still fits an int.
        const int lo = minimum.isEmpty() ? std::numeric_limits<int>::min() + 1 : minimum.toInt(&okMin);
        const int hi = maximum.isEmpty() ? std::numeric_limits<int>::max() : maximum.toInt(&okMax);
        if (okMin && okMax && lo <= hi) {
            type->setIntRange(lo, hi);
            return true;
        }
    } else if (type->getType() == ERFDataType::Real) {
        // An open end is stored as -1e300 or 1e300. shownBound recognises these by kUnbounded and
        // leaves them unconverted, so the two places must agree.
        const double lo = minimum.isEmpty() ? -1e300 : minimum.toDouble(&okMin);
        const double hi = maximum.isEmpty() ? 1e300 : maximum.toDouble(&okMax);
        if (okMin && okMax && lo <= hi) {
            type->setDoubleRange(lo, hi);
            return true;
        }
    } else {
        // The other types take no bounds; empty bound fields are still allowed, because they are
        // needed to reach the CHOICES field behind them.
        if (minimum.isEmpty() && maximum.isEmpty()) return true;
    }
    *error = QStringLiteral("bad bounds \"%1\", \"%2\"").arg(minimum, maximum);
    return false;
}

// Every path that returns false has set *error first, and parseErfFile relies on that: it looks at
// the text and not at the result.
bool readStatement(const QString& keyword, const QString& rest, ErfFile* file, QString* error) {
    const QStringList f = splitFields(rest);
    // A statement belongs to the model started last. The pointer is null until the first "model"
    // statement.
    ERFData* model = file->models.empty() ? nullptr : file->models.back().get();
    if (keyword == QLatin1String("action")) {
        if (f.value(0).isEmpty() || f.size() > 2) {
            *error = QStringLiteral("an action needs a name and may have a title");
            return false;
        }
        file->action = f.value(0);
        // Without a title, or with an empty one, the name serves as the title.
        file->title = f.size() > 1 && !f[1].isEmpty() ? f[1] : f[0];
        return true;
    }
    if (keyword == QLatin1String("model")) {
        // A bar inside a model name must be written as "\|", or the name splits into two fields
        // and is refused.
        if (rest.trimmed().isEmpty() || f.size() != 1) {
            *error = QStringLiteral("a model needs one name");
            return false;
        }
        // Models are looked up by name and the first match wins, so a second model of the same
        // name could not be reached.
        if (file->model(f[0])) {
            *error = QStringLiteral("model %1 is defined twice").arg(f[0]);
            return false;
        }
        file->models.push_back(std::make_unique<ERFData>(f[0]));
        return true;
    }
    // "action" and "model" are handled above because they may come before any model. What follows
    // needs one to write into.
    if (!model) {
        *error = QStringLiteral("%1 before the first model").arg(keyword);
        return false;
    }
    if (keyword == QLatin1String("units")) {
        const int units = unitsNamed(rest.trimmed());
        // A second units statement is refused even if it repeats the first: lengths read so far
        // were taken in the units already set.
        if (units < 0 || model->getUnits() >= 0) {
            *error = QStringLiteral("a model has one units statement, mil or micron");
            return false;
        }
        model->setUnits(units);
        return true;
    }
    if (keyword == QLatin1String("param")) {
        const int type = paramType(f.value(2));
        // The size test stands first, so f[0] and the later indexed fields are known to exist. A
        // parameter with choices has seven fields: side|Side|choice|top|||top;bottom has two empty
        // bounds in the middle.
        if (f.size() < 4 || f.size() > 7 || f[0].isEmpty() || type < 0) {
            *error = QStringLiteral("a parameter needs NAME|TEXT|TYPE|VALUE with a known type");
            return false;
        }
        ERFDataType dataType(type);
        // The type number is Real for both "real" and "length"; this flag is what later makes a
        // value convertible.
        dataType.setLength(f[2] == QLatin1String("length"));
        if (dataType.isLength() && !unitsKnown(model, error)) return false;
        if (!readBounds(f, &dataType, error)) return false;
        if (f.size() > 6) dataType.setPossibleValues(f[6].split(';'));
        model->addParam(ERFParam(f[0], f[1], f[3], dataType));
        return true;
    }
    if (keyword == QLatin1String("var")) {
        if (f.size() != 2 || f[0].isEmpty()) {
            *error = QStringLiteral("a variable needs NAME|VALUE");
            return false;
        }
        model->addVar(ERFVar(f[0], f[1]));
        return true;
    }
    if (keyword == QLatin1String("range")) {
        const int type = rangeType(f.value(6));
        // A ninth field is accepted if it is exactly "length". Any other word there leaves the
        // flag false, and the count of nine then fails the test below.
        const bool length = f.size() == 9 && f[8] == QLatin1String("length");
        if ((f.size() != 8 && !length) || type < 0) {
            *error = QStringLiteral("a range needs eight fields with a known type (and may end in \"length\")");
            return false;
        }
        if (length && !unitsKnown(model, error)) return false;
        ERFRange::Fields r;
        r.category = f[0];
        r.name = f[1];
        r.area = f[2];
        r.class1 = f[3];
        r.class2 = f[4];
        r.sides = f[5];
        r.type = type;
        r.description = f[7];
        r.length = length;
        model->addRange(ERFRange(r));
        return true;
    }
    *error = QStringLiteral("unknown statement \"%1\"").arg(keyword);
    return false;
}

// Bytes that are not recognised as packed are passed on unchanged. This lets plain text and packed
// files share one path, and the "erf 1" check in parseErfFile turns away anything else.
bool unpack(const QByteArray& bytes, QByteArray* text, QString* error) {
    bool packed = false;
    size_t length = 0;
    if (bytes.size() < 12 || gen__compress_test_buffer(bytes.constData(), &packed, &length) != 0 || !packed) {
        *text = bytes;
        return true;
    }
    // The stated length is checked before it is used, so a damaged header cannot ask for a huge
    // buffer, and the casts to int below stay in range.
    if (length > kMaxUnpacked) {
        *error = QStringLiteral("the packed file is too large");
        return false;
    }
    // The buffer has one byte more than the stated length, and the same size is given to the
    // unpacker as its limit; the two must stay equal.
    text->resize(static_cast<int>(length) + 1);
    size_t produced = 0;
    if (gen__compress_gunzip_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), length + 1, text->data(),
                                    &produced) != 0) {
        *error = QStringLiteral("the packed file is damaged");
        return false;
    }
    // Cuts the text to the bytes really produced, so the spare byte does not reach the parser.
    text->resize(static_cast<int>(produced));
    return true;
}

}  // namespace

// The name must match exactly, including case. The returned model still belongs to this ErfFile.
const ERFData* ErfFile::model(const QString& name) const {
    for (const auto& m : models)
        if (m->getName() == name) return m.get();
    return nullptr;
}

// The statements are read into a local ErfFile that is moved to *out at the very end, so a failed
// parse leaves the caller's object as it was.
bool parseErfFile(const QByteArray& bytes, ErfFile* out, QString* error) {
    QString ignored;
    // Gives the helpers a valid string to write to when the caller wants no message.
    if (!error) error = &ignored;
    QByteArray data;
    if (!unpack(bytes, &data, error)) return false;
    ErfFile file;
    bool header = false;
    const QList<QByteArray> lines = data.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString line = QString::fromUtf8(lines[n]);
        // Files with Windows line ends leave a carriage return on each line, which would otherwise
        // become part of the last field.
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#')) continue;
        // The keyword runs to the first space and that one space is dropped. A statement must
        // start in the first column, since a leading space would make the keyword empty.
        const int space = line.indexOf(' ');
        const QString keyword = space < 0 ? line : line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        QString problem;
        // The first line that is neither blank nor a comment must be the header; nothing is read
        // before it has been accepted.
        if (!header) {
            header = keyword == QLatin1String("erf") && rest.trimmed() == QLatin1String("1");
            if (!header) problem = QStringLiteral("not an ERF file (expected \"erf 1\")");
        } else {
            readStatement(keyword, rest, &file, &problem);
        }
        // The number counts blank and comment lines too, so it matches what a text editor shows.
        if (!problem.isEmpty()) {
            *error = QStringLiteral("line %1: %2").arg(n + 1).arg(problem);
            return false;
        }
    }
    // Reached without a header when the input holds no statement at all, as with an empty file.
    if (!header) {
        *error = QStringLiteral("not an ERF file (expected \"erf 1\")");
        return false;
    }
    *out = std::move(file);
    return true;
}

bool readErfFile(const QString& path, ErfFile* out, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("cannot open %1").arg(path);
        return false;
    }
    // Tested before readAll, so an oversized file is not loaded into memory.
    if (file.size() > static_cast<qint64>(kMaxUnpacked)) {
        if (error) *error = QStringLiteral("%1 is too large").arg(path);
        return false;
    }
    if (!parseErfFile(file.readAll(), out, error)) {
        if (error) *error = QStringLiteral("%1: %2").arg(path, *error);
        return false;
    }
    return true;
}

// ---- Lengths in the user's units ----

int lengthUnits(int code) {
    // Two codes are accepted for each unit. Any other code gives -1, which convertLength takes as
    // "do not convert".
    if (code == GEN_UNITS_MIL || code == 10) return GEN_UNITS_MIL;
    if (code == GEN_UNITS_MICRON || code == 11) return GEN_UNITS_MICRON;
    return -1;
}

// Expects one of the two GEN_UNITS values, as everything except mil is labelled "um".
QString lengthUnitsLabel(int units) { return units == GEN_UNITS_MIL ? QStringLiteral("mil") : QStringLiteral("um"); }

namespace {

// A mil is a thousandth of an inch, so the factor is exact.
constexpr double kMicronsPerMil = 25.4;
// The bounds of an unbounded value (readBounds) are no lengths.
constexpr double kUnbounded = 1e300;

// With two units a difference leaves one direction or the other: 10 mil becomes 254 microns, and
// 254 microns become 10 mil.
double lengthIn(double value, int from, int to) {
    if (from == to) return value;
    return to == GEN_UNITS_MICRON ? value * kMicronsPerMil : value / kMicronsPerMil;
}

QString formatLength(double value, int decimals) {
    QString text = QString::number(value, 'f', decimals);
    // Zeros are dropped only behind a decimal point, so "2.50" becomes "2.5" and "2.00" becomes
    // "2", while "100" keeps its zeros.
    if (text.contains('.')) {
        while (text.endsWith('0')) text.chop(1);
        if (text.endsWith('.')) text.chop(1);
    }
    // A small negative value can round to "-0.00", which the trimming above reduces to "-0".
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// A bound moved outwards onto the shown grid, so that a shown value never lies beyond it.
double shownBound(double value, int from, int to, bool upper) {
    if (std::abs(value) >= kUnbounded || from == to) return value;
    const double scale = std::pow(10.0, kShownLengthDecimals);
    // Scaling makes one step of the shown grid equal to 1. If two decimals are shown, 100 microns
    // are 3.937 mil or 393.7 steps: an upper bound becomes 3.94 and a lower bound 3.93.
    const double converted = lengthIn(value, from, to) * scale;
    // The converted value may carry a rounding error just past a grid point.
    const double nearest = std::round(converted);
    // Without this, a product such as 2540.0000000000005 would be rounded up a whole step, to
    // 25.41 instead of 25.4.
    if (std::abs(converted - nearest) < 1e-6) return nearest / scale;
    return (upper ? std::ceil(converted) : std::floor(converted)) / scale;
}

// A name the model does not have counts as no length, so its value passes through unconverted.
bool isLengthParam(const ERFData& model, const QString& name) {
    for (ERFParam* p : model.getParams())
        if (p->getName() == name) return p->getType()->isLength();
    return false;
}

}  // namespace

QString convertLength(const QString& text, int from, int to, int decimals) {
    // Unknown units on either side leave the text as it is, as do equal units, so that no rounding
    // is added for nothing.
    if (from == to || from < 0 || to < 0) return text;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value)) return text;
    return formatLength(lengthIn(value, from, to), decimals);
}

// Numbers are converted in place and the text between them is kept: "4-6" from mil to micron
// becomes "101.6-152.4".
QString convertLengthsInText(const QString& text, int from, int to, int decimals) {
    if (from == to || from < 0 || to < 0) return text;
    // Unsigned: a sign or a range's dash stays as text, and a factor keeps the sign anyway.
    static const QRegularExpression number(QStringLiteral("\\d+(?:\\.\\d+)?|\\.\\d+"));
    QString out;
    int done = 0;
    QRegularExpressionMatchIterator it = number.globalMatch(text);
    // done is the end of the last number handled, so each round first copies the text between that
    // number and the next one.
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.midRef(done, m.capturedStart() - done);
        out += convertLength(m.captured(), from, to, decimals);
        done = m.capturedEnd();
    }
    out += text.midRef(done);
    return out;
}

// Builds a separate model for display and leaves the given one unchanged. The entries of values
// are expected in the units of the source model, like the parameters' own values.
std::unique_ptr<ERFData> modelInUnits(const ERFData& model, const std::vector<std::pair<QString, QString>>& values,
                                      int units) {
    const int from = model.getUnits();
    const QString label = lengthUnitsLabel(units);
    auto copy = std::make_unique<ERFData>(model.getName());
    copy->setUnits(units);
    for (ERFParam* p : model.getParams()) {
        QString current = p->getCurrentValue();
        // The search does not stop at a match, so the last entry for a name wins.
        for (const auto& [name, value] : values)
            if (name == p->getName()) current = value;
        // Works on a copy of the type, because setDoubleRange below would otherwise change the
        // source model.
        ERFDataType type = *p->getType();
        if (!type.isLength()) {
            copy->addParam(*p)->setCurrentValue(current);
            continue;
        }
        // The lower bound is rounded down and the upper one up, so a value at the edge of its
        // range is still accepted after it has been rounded for display.
        type.setDoubleRange(shownBound(type.getDoubleMinimum(), from, units, false),
                            shownBound(type.getDoubleMaximum(), from, units, true));
        ERFParam* param =
            copy->addParam(ERFParam(p->getName(), QStringLiteral("%1 (%2)").arg(p->getText(), label),
                                    convertLength(p->getValue(), from, units, kShownLengthDecimals), type));
        // The constructor was given the parameter's default; the current value is converted and
        // set separately, so the two stay distinct.
        param->setCurrentValue(convertLength(current, from, units, kShownLengthDecimals));
    }
    for (const ERFVar* v : model.getVars()) copy->addVar(*v);
    for (const ERFRange* r : model.getRanges()) {
        ERFRange::Fields fields = r->fields();
        // An empty description gets no unit label, which would otherwise stand there alone.
        if (fields.length && !fields.description.trimmed().isEmpty())
            fields.description = QStringLiteral("%1 %2").arg(
                convertLengthsInText(fields.description, from, units, kShownLengthDecimals), label);
        copy->addRange(ERFRange(fields));
    }
    return copy;
}

// The way back from shownParamValue: takes a value in the user's units to those of the model, with
// the decimals kept for storage.
QString storedParamValue(const ERFData& model, const QString& name, const QString& value, int units) {
    if (!isLengthParam(model, name)) return value;
    return convertLength(value, units, model.getUnits(), kStoredLengthDecimals);
}

QString shownParamValue(const ERFData& model, const QString& name, const QString& value, int units) {
    if (!isLengthParam(model, name)) return value;
    return convertLength(value, model.getUnits(), units, kShownLengthDecimals);
}

}  // namespace host
