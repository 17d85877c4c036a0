// The element and attribute names of the assessment-area file, in one place for its reader, its
// store and its writer.
#pragma once

#include <QString>

namespace jov::aafile {

// Elements.
inline const QString kRoot = QStringLiteral("aaJOVRoot");
inline const QString kAreas = QStringLiteral("AssessmentAreas");
inline const QString kExcludedChecklists = QStringLiteral("ExcludedChecklists");
inline const QString kChecklist = QStringLiteral("Checklist");
inline const QString kViews = QStringLiteral("Views");
inline const QString kView = QStringLiteral("View");
inline const QString kRegularAction = QStringLiteral("RegularAction");
inline const QString kPartialAction = QStringLiteral("PartialAction");
inline const QString kExcludedCategories = QStringLiteral("ExcludedCategories");
inline const QString kWeightOverwrite = QStringLiteral("WeightOverwrite");
inline const QString kCategories = QStringLiteral("Categories");
inline const QString kCategory = QStringLiteral("Category");

// Attributes and their values.
inline const QString kName = QStringLiteral("name");
inline const QString kWeight = QStringLiteral("weight");
inline const QString kActive = QStringLiteral("active");
inline const QString kYes = QStringLiteral("yes");

}  // namespace jov::aafile
