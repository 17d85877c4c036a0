// Answers the forms' catalogue keys through the host's message catalogue.
#pragma once

#include <QTranslator>

namespace jov {

// Forms carry message-catalogue keys ("@$@#module@$@#GENERAL@$@#line@$@#default") as their source
// texts, so Designer still opens them. This translator hands every such key to the host and leaves
// all other texts to the toolkit's usual lookup.
class CatalogueTranslator : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return false; }
};

// Whether a text is a catalogue key (begins with the marker "@$@#").
bool isCatalogueKey(const char* text);

// Installs the module's one catalogue translator on the application (again after it was removed);
// returns it. Later calls return the installed one.
CatalogueTranslator* installCatalogueTranslator();

}  // namespace jov
