// What the customization dialog asks of the result window that opened it. The result window
// implements it; tests fake it.
#pragma once

#include <QString>

class IOptionsServices {
public:
    virtual ~IOptionsServices() = default;

    // The saved customization is in force: the pages take its weights and order again.
    virtual void refreshResultViewers() = 0;
    // The title names the configuration level (16 user, 8 design centre, 2 system, 1 built-in)
    // whose customization file is in force.
    virtual void updateCustomizedTitle(int level, const QString& folderName, const QString& fileName) = 0;
};
