// The customization source in the window title: which copy of the assessment-area file is in force.
#include "window/jov_resview.h"

#include "base/jov_check.h"
#include "gen.h"

// The level picks the folder word for the suffix; a level not listed returns before the title is
// touched.
void Resview::updateCustomizedTitle(int level, const QString& folderName, const QString& fileName) {
    if (!mFullFunctionality) return;
    QString folder;
    switch (level) {
        case 16:
            folder = jov::resviewText(7295, "user");
            break;
        case 8:
            folder = folderName;
            // Level 8 can come without a folder name, and then the host's current dc fills the
            // gap, read as local 8-bit text.
            if (folder.isEmpty()) {
                char dc[1025] = {};
                JOV_HOST_THROW(gen__kardo_get_current_dc(dc, sizeof dc));
                folder = QString::fromLocal8Bit(dc);
            }
            break;
        case 2:
            folder = jov::resviewText(7303, "system");
            break;
        case 1:
            folder = jov::resviewText(7307, "built-in");
            break;
        default:
            return;
    }
    const QString suffix = jov::resviewText(7280, "- Customized by <%1 folder>/%2").arg(folder, fileName);
    const QString title = windowTitle();
    // Cutting at the first bracket drops an earlier suffix, so repeated calls do not pile up: "Job
    // [a] old" keeps "Job [a" and gets "] " plus the new suffix.
    const int bracket = title.indexOf(']');
    setWindowTitle(QStringLiteral("%1] %2").arg(bracket < 0 ? title : title.left(bracket), suffix));
}
