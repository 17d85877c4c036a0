// The result window's services to the detail panes of its pages: category details and the
// board viewer's answers that the detail pane, the histogram and the net list ask for.
#include "dashboard/jov_jovdb.h"
#include "window/jov_resview.h"

namespace {

class ResviewDetailServices : public IDetailServices {
public:
    explicit ResviewDetailServices(Resview& window) : mWindow(window) {}

    void getSeverityColors(meas_index_struc* index, QList<QColor>* colours) override {
        mWindow.getSeverityColors(index, colours);
    }
    void getRangeType(meas_index_struc* index, erf_range_type_enum* out) override { mWindow.getRangeType(index, out); }
    void getMeasurementHistogramInfo(const QList<meas_index_struc*>& measurements, QList<HistMeasValue*>& values,
                                     gen_units_enum* units, QString& text, QList<int>& counts, int* direction,
                                     QList<QColor>& colours) override {
        mWindow.getMeasurementHistogramInfo(measurements, values, units, text, counts, direction, colours);
    }
    bool isDfm4Pads() override { return mWindow.isDfm4Pads(); }
    bool isDataManagerReady() override { return mWindow.isDataManagerReady(); }
    void showCurrentMeasurement() override { mWindow.showCurrentMeasurement(); }
    void getLayers(QList<layerInfo*>& out) override { mWindow.getLayers(out); }
    int getStepId() const override { return mWindow.getStepId(); }
    int netlistZoomMode() override { return mWindow.netlistZoomMode(); }
    int histogramResolution() const override { return mWindow.histogramResolution(); }
    void setHistogramResolution(int resolution) override { mWindow.setHistogramResolution(resolution); }
    void setViewedTag(bool on) override { mWindow.setViewedTag(on); }
    void setToBeFixedTag(bool on) override { mWindow.setToBeFixedTag(on); }
    void setIgnoredTag(bool on) override { mWindow.setIgnoredTag(on); }
    void setReportedTag(bool on) override { mWindow.setReportedTag(on); }

private:
    Resview& mWindow;
};

}  // namespace

IDetailServices* Resview::detailServices() {
    if (!mDetailServices) {
        mDetailServices = std::make_unique<ResviewDetailServices>(*this);
        // Changed tags show in the current page's details.
        connect(this, &Resview::measurementChanged, mUi.resultViewerWidget, &JovDashboard::detailsMeasurementChanged);
        connect(this, &Resview::unitsChanged, mUi.resultViewerWidget, &JovDashboard::detailsUnitsChanged);
    }
    return mDetailServices.get();
}

// The key text's three lines select the description and picture; the histogram is filled only
// when the caller's results are the whole category (a histogram filter keeps its bins).
void Resview::showCategoryDescription(const QString& nodeText, const QString& name,
                                      const QList<meas_index_struc*>& measurements, bool withinCategory) {
    const CategoryDescription shown = describeCategory(nodeText, name, measurements);
    mUi.resultViewerWidget->showCategory(name, shown.note, shown.description, shown.icon, measurements, withinCategory);
}
