// Category descriptions and pictures: the descriptions file the host names, read once per window,
// and the picture path of a category.
#include "window/jov_catdesc.h"
#include "window/jov_resview.h"

#include "gen.h"
#include "hostbridge/jov_supplier_table.h"
#include "model/jov_aaman.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>

namespace {

// Reads category descriptions from a text file into a table grouped by category group, and finds
// the text and picture for a category key. loadCategoryDescriptions opens the file,
// readCategoryDescriptions skips its header, and readEntry stores each usable line.
// describeCategory later splits a key into its parts and tries the host's description, then the
// table, then the category's own text. The table has to be loaded before that second step can find
// anything.
constexpr qint64 kLineBuffer = 4999;  // one read: at most 4,998 bytes and the terminator
const char kVersionLine[] = "category.default.version=8.2.1";

bool isSeparator(QChar c) { return c == '=' || c == ' '; }

// Splits a line into group, key and value, and drops it when one of the separators is missing. For
// "DFM.Pad*=Small pads" the dot is at 3, the key ends at 8 and the value starts at 9, giving group
// "DFM" and key "Pad*". Only the first dot splits, so "A.b.c=x" has the key "b.c".
void readEntry(const QString& line, bool utf8, jov::CategoryDescriptionTable& table) {
    const int dot = line.indexOf('.');
    if (dot < 0) return;
    int keyEnd = dot + 1;
    while (keyEnd < line.size() && !isSeparator(line[keyEnd])) ++keyEnd;
    if (keyEnd >= line.size()) return;  // neither "=" nor a blank after the key
    int valueStart = keyEnd;
    while (valueStart < line.size() && isSeparator(line[valueStart])) ++valueStart;
    if (valueStart >= line.size()) return;
    const QString group = line.left(dot);
    const QString key = line.mid(dot + 1, keyEnd - dot - 1);
    QString value = line.mid(valueStart);
    if (!utf8) value = QString::fromUtf8(value.toLocal8Bit());
    jov::CategoryDescriptionGroup& entries = table[group];
    // A key seen again only replaces its value below. Keys and patterns therefore grow together,
    // and index i means the same entry in both lists, which findCategoryDescription relies on.
    if (!entries.values.contains(key)) {
        entries.keys << key;
        QRegExp pattern(key, Qt::CaseInsensitive, QRegExp::Wildcard);
        pattern.isValid();  // compiles it now, not at every look-up
        entries.patterns << pattern;
    }
    entries.values.insert(key, value);
}

// Takes out what could leave the icons folder: separators and parent references.
QString safeComponent(QString name) {
    name.remove('/');
    name.remove('\\');
    // Must follow the separator removal: "./." turns into ".." only once its slash is gone, and
    // would get through if this ran first.
    name.remove(QStringLiteral(".."));
    return name;
}

}  // namespace

void jov::readCategoryDescriptions(QIODevice& file, bool utf8, CategoryDescriptionTable& table) {
    // Everything up to and including the version line is skipped, so a file without that line adds
    // no entries.
    bool inHeader = true;
    QByteArray buffer(static_cast<int>(kLineBuffer), '\0');
    for (;;) {
        const qint64 length = file.readLine(buffer.data(), kLineBuffer);
        // A blank line still counts its line break, so a length of zero or less means the end of
        // the file or a read error.
        if (length <= 0) break;
        const QString line = QString::fromUtf8(buffer.constData(), static_cast<int>(length));
        if (inHeader) {
            inHeader = !line.startsWith(QLatin1String(kVersionLine));
            continue;
        }
        if (line == QLatin1String("\n") || line == QLatin1String("\r\n")) continue;
        readEntry(line, utf8, table);
    }
}

// A key without "*" is looked up exactly, so "Pad1" does not find a stored "Pad*". A key with "*"
// is matched, ignoring case, against the stored patterns in file order, and the first match wins:
// "PAD*" finds "pad*". An unknown group or key gives an empty string.
QString jov::findCategoryDescription(const CategoryDescriptionTable& table, const QString& group, const QString& key) {
    const auto entries = table.constFind(group);
    if (entries == table.constEnd()) return {};
    QString found = key;
    if (key.contains('*'))
        for (int i = 0; i < entries->patterns.size(); ++i)
            if (entries->patterns.at(i).exactMatch(key)) {
                found = entries->keys.at(i);
                break;
            }
    return entries->values.value(found);
}

QString jov::categoryIconPath(const QString& installFolder, const QString& group, const QString& key) {
    const QString folder = QDir::cleanPath(installFolder + QStringLiteral("/erfem/resources/icons/Categories"));
    QString name = safeComponent(key);
    name.remove('*');
    // Group "DFM" and key "Pad*" give "DFM/Pad.png" under the icons folder. Passing all three
    // parts in one arg call keeps a "%1" inside a name from being replaced in turn.
    QString path = QDir::cleanPath(QStringLiteral("%1/%2/%3.png").arg(folder, safeComponent(group), name));
    // The folder's real place, links resolved, must still hold the picture itself (a link to a
    // file elsewhere is not followed) or, when there is none, its folder.
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QFileInfo file(path);
    const QString real = file.exists() ? file.canonicalFilePath() : QFileInfo(file.path()).canonicalFilePath();
    // The added slash stops a sibling such as "Categories2" from passing as the folder itself. A
    // canonical path is empty for something that does not exist; the path is then returned as
    // built, so a caller can receive one with no picture behind it.
    if (!realFolder.isEmpty() && !real.isEmpty() && !real.startsWith(realFolder + '/') && real != realFolder) return {};
    return path;
}

void Resview::loadCategoryDescriptions() {
    bool utf8 = true;
    const char* hostPath = gen__nls_categories_desc_path(&utf8);
    // A null path from the host becomes an empty one, which fails to open, is logged, and leaves
    // the table as it was.
    const QString path = QString::fromUtf8(hostPath ? hostPath : "");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        gen__log_write("ERROR", "Cannot open file at path: %s", path.toLocal8Bit().constData());
        return;
    }
    jov::readCategoryDescriptions(file, utf8, mCategoryDescriptions);
}

QString Resview::categoryIcon(const QString& group, const QString& key, QString& description, bool reducedMode) {
    QByteArray picture(1025, '\0');
    QByteArray hostDescription(1025, '\0');
    if (!reducedMode) {
        const Dfm2Proxy& table = resviewDfm2Proxy();
        if (table.get_image_for_category)
            table.get_image_for_category(group.toLocal8Bit().constData(), key.toLocal8Bit().constData(), picture.data(),
                                         hostDescription.data());
        // Ends both texts inside their buffers whatever the host wrote, since the conversions
        // below read up to the first zero byte.
        picture[1024] = '\0';
        hostDescription[1024] = '\0';
    }
    description = reducedMode ? QString() : QString::fromLocal8Bit(hostDescription.constData());
    // In reduced mode the host is not asked and the buffer is still all zeros, so the path is
    // built from the install folder.
    if (picture[0] != '\0') return QString::fromLocal8Bit(picture.constData());
    return jov::categoryIconPath(mInstallFolder, group, key);
}

Resview::CategoryDescription Resview::describeCategory(const QString& key, const QString& category,
                                                       const QList<meas_index_struc*>& measurements) {
    CategoryDescription shown;
    const QStringList parts = key.split('\n');
    // The parts are group, key and note, one per line. With any other number of parts the icon and
    // note stay empty and the description comes from the category.
    if (parts.size() == 3) {
        const QString& group = parts[0];
        const QString k = AssessmentAreaStore::extractKeyPart(parts[1]);
        shown.icon = categoryIcon(group, k, shown.description, isDfm4Pads());
        if (shown.description.isEmpty())
            shown.description = jov::findCategoryDescription(mCategoryDescriptions, group, k);
        shown.note = parts[2];
    }
    if (shown.description.isEmpty()) shown.description = AssessmentAreaStore::extractKeyPart(category);
    // A temporary supplier checklist's note means nothing to the user.
    if (!measurements.isEmpty() && measurements.first() && isTemporarySupplierChecklist(measurements.first()->chkid))
        shown.note.clear();
    return shown;
}
