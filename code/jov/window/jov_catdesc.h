// The category descriptions file: after its version line, lines of group "." key, a run of "="
// and blanks, and the description.
#pragma once

#include <QHash>
#include <QRegExp>
#include <QString>
#include <QStringList>
#include <QVector>

class QIODevice;

namespace jov {

// The descriptions of one group, with its keys in the order the file first names them, so that a
// wildcard key is matched in file order. Each key's case-insensitive wildcard pattern is compiled
// once, as the file is read.
struct CategoryDescriptionGroup {
    QStringList keys;
    QVector<QRegExp> patterns;  // patterns[i] is keys[i]'s
    QHash<QString, QString> values;
};
using CategoryDescriptionTable = QHash<QString, CategoryDescriptionGroup>;

// Reads the entries of an open file into the table (a later entry of a group and key replaces the
// earlier one). With utf8 false each value's local 8-bit bytes are decoded as UTF-8 once more.
void readCategoryDescriptions(QIODevice& file, bool utf8, CategoryDescriptionTable& table);

// The description of a group's key; a key with "*" takes the first of the group's keys that, as
// a case-insensitive wildcard pattern, matches all of it. Empty when the file has none.
QString findCategoryDescription(const CategoryDescriptionTable& table, const QString& group, const QString& key);

// The path of a category's picture under the host's icons folder: separators and ".." are taken
// out of both names, and a path that would leave the folder gives an empty text.
QString categoryIconPath(const QString& installFolder, const QString& group, const QString& key);

}  // namespace jov
