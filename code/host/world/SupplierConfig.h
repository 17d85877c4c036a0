// The supplier service's state, kept in the host configuration: the install tree's
// misc/host_config.ini lists the suppliers ("suppliers/names") and, per supplier, a group
// "supplier.<name>" with its classification set, version, the checklist a run makes, and whether it
// is downloaded, offered by the cloud service and updated there.
#pragma once

#include "world/HostWorld.h"

#include <QString>
#include <QStringList>

namespace host {

// Every supplier the configuration names, in its order.
QStringList configuredSuppliers();
bool isConfiguredSupplier(const QString& supplier);
QString supplierValue(const QString& supplier, const char* key, const QString& fallback = {});
bool supplierFlag(const QString& supplier, const char* key);
void setSupplierValue(const QString& supplier, const char* key, const QString& value);
// The suppliers whose flag is set (downloaded: the local ones; cloud: the cloud service's).
QStringList suppliersWith(const char* flag);
// The stage list of the service, "|"-separated.
QString supplierStages();

// Runs a supplier's classification set on a step: the supplier's checklist (made when missing, its
// actions those of the results the job folder holds for it) becomes a temporary supplier checklist
// and is run. Null when the supplier is not configured.
Checklist* runSupplierSet(Step& step, const QString& supplier, const QString& stage);

}  // namespace host
