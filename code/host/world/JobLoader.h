// Reads a job folder ("job.json") into the world.
#pragma once

#include <QString>
#include <QtGlobal>

namespace host {

// The reported, viewed and other tags of a step's measurements, kept in the job folder beside the
// report entities when the job is saved ("<job folder>/<step>/measurement_tags.txt").
inline constexpr const char kMeasurementTagsFile[] = "measurement_tags.txt";
inline constexpr qint64 kMaxTagsFileSize = qint64{64} * 1024 * 1024;

// Loads the job of a folder; returns its id, or -1 with a reason in *error.
int loadJob(const QString& folder, QString* error);

}  // namespace host
