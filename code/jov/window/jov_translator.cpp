/*
 * Sends the catalogue keys found in forms to the host's message lookup, by way of a translator
 * installed on the application.
 */
#include "window/jov_translator.h"

#include "gen.h"

#include <QCoreApplication>
#include <QPointer>

#include <cstring>

namespace jov {

namespace {
constexpr char kMarker[] = "@$@#";
}

// sizeof counts the closing zero, so 4 characters are compared and not 5.
bool isCatalogueKey(const char* text) { return text && std::strncmp(text, kMarker, sizeof kMarker - 1) == 0; }

QString CatalogueTranslator::translate(const char*, const char* sourceText, const char*, int) const {
    // A null string tells Qt that this translator has no answer.
    if (!isCatalogueKey(sourceText)) return QString();
    return QString::fromLocal8Bit(gen__nls_nlst(sourceText));
}

CatalogueTranslator* installCatalogueTranslator() {
    // Owned by the application object, so it goes when the application goes.
    static QPointer<CatalogueTranslator> installed;
    // QPointer turns null when the translator is deleted, and the next call then makes a new one.
    if (!installed) {
        installed = new CatalogueTranslator(QCoreApplication::instance());
        QCoreApplication::installTranslator(installed);
    }
    return installed;
}

}  // namespace jov
