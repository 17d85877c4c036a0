// Host report-model library: the element and attribute names of the report file, shared by the
// tree's reader and writer and by the programs that read the file (the Excel report tool).
// Item tags and attribute names are values, never element names: tags hold blanks ("Top View").
#pragma once

#include <QString>

namespace repfile {

inline const QString kRoot = QStringLiteral("RepModel");
inline const QString kVersion = QStringLiteral("version");
inline const QString kItem = QStringLiteral("item");
inline const QString kAttr = QStringLiteral("attr");
inline const QString kTag = QStringLiteral("tag");
inline const QString kName = QStringLiteral("name");
inline const QString kKind = QStringLiteral("kind");
inline const QString kJpg = QStringLiteral("jpg");
// Deeper nesting than this is not a report: readers refuse it (items are freed recursively).
constexpr int kMaxDepth = 256;

}  // namespace repfile
