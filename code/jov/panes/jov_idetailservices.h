// The result window's services that the detail pane, the histogram and the net list call. The
// window implements them over its board viewer; tests fake them.
#pragma once

#include "gen_units.h"
#include "kos_bview_records.h"
#include "meas_index.h"

#include <QColor>
#include <QList>
#include <QString>

class IDetailServices {
public:
    virtual ~IDetailServices() = default;

    // --- A category's first measurement ---
    virtual void getSeverityColors(meas_index_struc* index, QList<QColor>* colours) = 0;
    virtual void getRangeType(meas_index_struc* index, erf_range_type_enum* out) = 0;
    // The values of a measurement set with their unit code, severity counts, direction and colours.
    virtual void getMeasurementHistogramInfo(const QList<meas_index_struc*>& measurements,
                                             QList<HistMeasValue*>& values, gen_units_enum* units, QString& text,
                                             QList<int>& counts, int* direction, QList<QColor>& colours) = 0;

    // --- Window state ---
    virtual bool isDfm4Pads() = 0;
    virtual bool isDataManagerReady() = 0;
    // Shows the current measurement again; it comes back through the detail pane's showResult.
    virtual void showCurrentMeasurement() = 0;
    // The step's layers; the caller deletes the records.
    virtual void getLayers(QList<layerInfo*>& out) = 0;
    virtual int getStepId() const = 0;
    // The zoom mode for drawing a net: 0 auto, 1 pan, 3 none.
    virtual int netlistZoomMode() = 0;

    // --- The histogram's resolution (internal length units) for the current view mode ---
    virtual int histogramResolution() const = 0;
    virtual void setHistogramResolution(int resolution) = 0;

    // --- Tags of the current node's results (those the histogram filter kept) ---
    virtual void setViewedTag(bool on) = 0;
    virtual void setToBeFixedTag(bool on) = 0;
    virtual void setIgnoredTag(bool on) = 0;
    virtual void setReportedTag(bool on) = 0;
};
