// ERF rule models and their file format.
//
// An ERF file is UTF-8 text, one statement a line; blank lines and lines starting with "#" are
// ignored. Fields are separated by "|"; "\|" and "\\" stand for a bar and a backslash.
//   erf 1                                       first statement: the format and its version
//   action NAME|TITLE                           the action kind the file describes
//   model NAME                                  starts a model; what follows belongs to it
//   param NAME|TEXT|TYPE|VALUE[|MIN|MAX[|CHOICES]]
//        TYPE: set, int, real, choice, choice_text or text; MIN and MAX bound int and real
//        values (empty: unbounded); CHOICES the possible values joined by ";"
//   var NAME|VALUE
//   range CATEGORY|NAME|AREA|CLASS1|CLASS2|SIDES|TYPE|DESCRIPTION
//        TYPE: all_red, all_yellow, all_green, all_blue, increasing, decreasing or blank
// A "*.erfz" file holds the same text in the host's packed form.
#include "ERFData.h"

#include "gen.h"

#include <QFile>

#include <limits>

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

ERFParam* ERFData::addParam(const ERFParam& param) {
    mParams.push_back(std::make_unique<ERFParam>(param));
    return mParams.back().get();
}

void ERFData::addVar(const ERFVar& var) { mVars.push_back(std::make_unique<ERFVar>(var)); }

void ERFData::addRange(const ERFRange& range) { mRanges.push_back(std::make_unique<ERFRange>(range)); }

namespace host {

namespace {

constexpr size_t kMaxUnpacked = 64u << 20;  // a rule-model file is small; more is damage

QStringList splitFields(const QString& text) {
    QStringList fields;
    QString field;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            field += text[++i];
        } else if (c == '|') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

int paramType(const QString& word) {
    static const char* const names[] = {"set", "int", "real", "text", "choice", "choice_text"};
    for (int i = 0; i < 6; ++i)
        if (word == QLatin1String(names[i])) return i;
    return -1;
}

int rangeType(const QString& word) {
    static const char* const names[] = {"all_red",    "all_yellow", "all_green", "all_blue",
                                        "increasing", "decreasing", nullptr,     "blank"};
    for (int i = 0; i < 8; ++i)
        if (names[i] && word == QLatin1String(names[i])) return i;
    return -1;
}

// A bound: empty for none, else a number of the type.
bool readBounds(const QStringList& f, ERFDataType* type, QString* error) {
    const QString minimum = f.value(4).trimmed();
    const QString maximum = f.value(5).trimmed();
    bool okMin = true;
    bool okMax = true;
    if (type->getType() == ERFDataType::Integer) {
        const int lo = minimum.isEmpty() ? std::numeric_limits<int>::min() + 1 : minimum.toInt(&okMin);
        const int hi = maximum.isEmpty() ? std::numeric_limits<int>::max() : maximum.toInt(&okMax);
        if (okMin && okMax && lo <= hi) {
            type->setIntRange(lo, hi);
            return true;
        }
    } else if (type->getType() == ERFDataType::Real) {
        const double lo = minimum.isEmpty() ? -1e300 : minimum.toDouble(&okMin);
        const double hi = maximum.isEmpty() ? 1e300 : maximum.toDouble(&okMax);
        if (okMin && okMax && lo <= hi) {
            type->setDoubleRange(lo, hi);
            return true;
        }
    } else {
        if (minimum.isEmpty() && maximum.isEmpty()) return true;
    }
    *error = QStringLiteral("bad bounds \"%1\", \"%2\"").arg(minimum, maximum);
    return false;
}

bool readStatement(const QString& keyword, const QString& rest, ErfFile* file, QString* error) {
    const QStringList f = splitFields(rest);
    ERFData* model = file->models.empty() ? nullptr : file->models.back().get();
    if (keyword == QLatin1String("action")) {
        if (f.value(0).isEmpty() || f.size() > 2) {
            *error = QStringLiteral("an action needs a name and may have a title");
            return false;
        }
        file->action = f.value(0);
        file->title = f.size() > 1 && !f[1].isEmpty() ? f[1] : f[0];
        return true;
    }
    if (keyword == QLatin1String("model")) {
        if (rest.trimmed().isEmpty() || f.size() != 1) {
            *error = QStringLiteral("a model needs one name");
            return false;
        }
        if (file->model(f[0])) {
            *error = QStringLiteral("model %1 is defined twice").arg(f[0]);
            return false;
        }
        file->models.push_back(std::make_unique<ERFData>(f[0]));
        return true;
    }
    if (!model) {
        *error = QStringLiteral("%1 before the first model").arg(keyword);
        return false;
    }
    if (keyword == QLatin1String("param")) {
        const int type = paramType(f.value(2));
        if (f.size() < 4 || f.size() > 7 || f[0].isEmpty() || type < 0) {
            *error = QStringLiteral("a parameter needs NAME|TEXT|TYPE|VALUE with a known type");
            return false;
        }
        ERFDataType dataType(type);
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
        if (f.size() != 8 || type < 0) {
            *error = QStringLiteral("a range needs eight fields with a known type");
            return false;
        }
        ERFRange::Fields r;
        r.category = f[0];
        r.name = f[1];
        r.area = f[2];
        r.class1 = f[3];
        r.class2 = f[4];
        r.sides = f[5];
        r.type = type;
        r.description = f[7];
        model->addRange(ERFRange(r));
        return true;
    }
    *error = QStringLiteral("unknown statement \"%1\"").arg(keyword);
    return false;
}

bool unpack(const QByteArray& bytes, QByteArray* text, QString* error) {
    bool packed = false;
    size_t length = 0;
    if (bytes.size() < 12 || gen__compress_test_buffer(bytes.constData(), &packed, &length) != 0 || !packed) {
        *text = bytes;
        return true;
    }
    if (length > kMaxUnpacked) {
        *error = QStringLiteral("the packed file is too large");
        return false;
    }
    text->resize(static_cast<int>(length) + 1);
    size_t produced = 0;
    if (gen__compress_gunzip_buffer(bytes.constData(), static_cast<size_t>(bytes.size()), length + 1, text->data(),
                                    &produced) != 0) {
        *error = QStringLiteral("the packed file is damaged");
        return false;
    }
    text->resize(static_cast<int>(produced));
    return true;
}

}  // namespace

const ERFData* ErfFile::model(const QString& name) const {
    for (const auto& m : models)
        if (m->getName() == name) return m.get();
    return nullptr;
}

bool parseErfFile(const QByteArray& bytes, ErfFile* out, QString* error) {
    QString ignored;
    if (!error) error = &ignored;
    QByteArray data;
    if (!unpack(bytes, &data, error)) return false;
    ErfFile file;
    bool header = false;
    const QList<QByteArray> lines = data.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        QString line = QString::fromUtf8(lines[n]);
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.trimmed().startsWith('#')) continue;
        const int space = line.indexOf(' ');
        const QString keyword = space < 0 ? line : line.left(space);
        const QString rest = space < 0 ? QString() : line.mid(space + 1);
        QString problem;
        if (!header) {
            header = keyword == QLatin1String("erf") && rest.trimmed() == QLatin1String("1");
            if (!header) problem = QStringLiteral("not an ERF file (expected \"erf 1\")");
        } else {
            readStatement(keyword, rest, &file, &problem);
        }
        if (!problem.isEmpty()) {
            *error = QStringLiteral("line %1: %2").arg(n + 1).arg(problem);
            return false;
        }
    }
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

}  // namespace host
