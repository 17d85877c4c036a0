// The main of every benchmark: an offscreen application with the catalogue translator, so that
// pages and windows run as they do in the host.
#include "window/jov_translator.h"

#include <benchmark/benchmark.h>

#include <QApplication>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    jov::installCatalogueTranslator();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
