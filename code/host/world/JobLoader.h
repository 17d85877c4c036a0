// Reads a job folder ("job.json") into the world.
#pragma once

#include <QString>

namespace host {

// Loads the job of a folder; returns its id, or -1 with a reason in *error.
int loadJob(const QString& folder, QString* error);

}  // namespace host
