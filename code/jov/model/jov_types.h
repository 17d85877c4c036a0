// Enumerations shared by the result model, the assessment areas, the pages and the window.
#pragma once

#include <QMetaType>

// The kind of a result tree item's payload and of an item name. CategoryInnerName has no payload:
// the item-name manager alone uses it.
enum ItemDataType {
    Checklist = 0,
    Action = 1,
    Category = 2,
    CategoryInnerName = 3,
    Layer = 4,
    Padstack = 5,
    Features = 6,
    Measurement = 7,
    Package = 8,
    RefDes = 9,
    Net = 10,
    Partnumber = 11,
    CompType = 12,
    LeadType = 13,
};
Q_DECLARE_METATYPE(ItemDataType)

// One view of an assessment area's results: the kind of tree a page shows. Scoped, because its
// names are also item kinds.
enum class ViewType : int {
    Default = 1,
    Package = 2,
    RefDes = 3,
    Padstack = 4,
    Net = 5,
    CompType = 6,
    PartNum = 7,
    Category = 8,
    NetlistCategory = 9,
};
Q_DECLARE_METATYPE(ViewType)
