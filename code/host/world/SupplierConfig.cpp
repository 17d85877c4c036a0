/*
 * Looks up suppliers in the host configuration map and runs a supplier's checklist on a step.
 * Nothing is cached: each read searches world().config again, so a value stored by
 * setSupplierValue is seen by the next lookup. runSupplierSet builds on those lookups and leaves
 * its checklist in the step, where a later run finds it by name.
 */
#include "world/SupplierConfig.h"

#include "world/BridgeData.h"

namespace host {

namespace {

// For supplier "acme" and key "version" this gives "supplier.acme/version". Both parts go in with
// one arg call, so a "%2" inside a supplier name is not replaced.
std::string supplierKey(const QString& supplier, const char* key) {
    return QStringLiteral("supplier.%1/%2").arg(supplier, QLatin1String(key)).toStdString();
}

// Any other text, the empty one included, is false, so a flag missing from the configuration reads
// as off.
bool isTrue(const QString& text) {
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("yes") || t == QLatin1String("1");
}

}  // namespace

QStringList configuredSuppliers() {
    const auto found = world().config.find("suppliers/names");
    if (found == world().config.end()) return {};
    QStringList names = QString::fromStdString(found->second).split('|', Qt::SkipEmptyParts);
    for (QString& n : names) n = n.trimmed();
    // SkipEmptyParts works before the trim, so a blank part survives it: "A | |B" splits into
    // three parts, and the middle one is empty only now.
    names.removeAll(QString());
    return names;
}

bool isConfiguredSupplier(const QString& supplier) { return configuredSuppliers().contains(supplier); }

// The fallback stands in for a missing key only; a key stored with empty text returns that empty
// text.
QString supplierValue(const QString& supplier, const char* key, const QString& fallback) {
    const auto found = world().config.find(supplierKey(supplier, key));
    return found == world().config.end() ? fallback : QString::fromStdString(found->second);
}

bool supplierFlag(const QString& supplier, const char* key) { return isTrue(supplierValue(supplier, key)); }

void setSupplierValue(const QString& supplier, const char* key, const QString& value) {
    world().config[supplierKey(supplier, key)] = value.toStdString();
}

QStringList suppliersWith(const char* flag) {
    QStringList out;
    for (const QString& s : configuredSuppliers())
        if (supplierFlag(s, flag)) out << s;
    return out;
}

QString supplierStages() {
    const auto found = world().config.find("suppliers/stages");
    return found == world().config.end() ? QStringLiteral("Prototype|Pilot|Production")
                                         : QString::fromStdString(found->second);
}

Checklist* runSupplierSet(Step& step, const QString& supplier, const QString& stage) {
    if (!isConfiguredSupplier(supplier)) return nullptr;
    const QString name = supplierValue(supplier, "checklist", "kex_" + supplier);
    Checklist* chk = checklistByName(step, name);
    if (!chk) {
        Checklist fresh = blankChecklist(name);
        const auto stored = step.runResults.find(name);
        if (stored != step.runResults.end())
            for (const Action& result : stored->second) {
                // Only name and title are taken over, so the new action does not carry the rest of
                // the stored result.
                Action a;
                a.name = result.name;
                a.title = result.title;
                fresh.actions.push_back(a);
            }
        // Without stored results the checklist still gets one action, so the run below has
        // something to work on.
        if (fresh.actions.empty()) {
            Action a;
            a.name = a.title = QStringLiteral("kex_constraints");
            fresh.actions.push_back(a);
        }
        // Point at the step's own checklist, since fresh is moved from and ends with this block.
        chk = &addChecklist(step, std::move(fresh));
    }
    chk->supplier = supplier;
    // The caller's stage counts only when the supplier has no "classification" entry.
    chk->classification = supplierValue(supplier, "classification", stage);
    runChecklist(step, *chk, 0);
    return chk;
}

}  // namespace host
