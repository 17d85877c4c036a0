// The assessment-area store: loading, completing and saving the customization file, and the
// questions of result loading.
#include "model/jov_aaman.h"

#include "gen.h"
#include "model/jov_aafile_tags.h"
#include "model/jov_backupfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QXmlStreamReader>

#include <algorithm>

using namespace jov::aafile;

namespace {

// Deeper element nesting than this is refused before the document is built: the DOM walks and
// frees its trees recursively.
constexpr int kMaxDepth = 256;

// The key, not the caption, names the area's element in the file; a caption with a blank could not
// be an element name.
QString areaKey(int type) { return assessmentAreaTypeText(type, false); }

// The single element of a name below an element, or a null element when there is none or several.
QDomElement singleElement(const QDomElement& parent, const QString& tag) {
    // The search covers all levels below the parent, not just direct children. Callers can edit
    // the result without wondering which of several equal elements they have.
    const QDomNodeList found = parent.elementsByTagName(tag);
    return found.count() == 1 ? found.at(0).toElement() : QDomElement();
}

// Checks the nesting depth and well-formedness before the DOM is built; logs why it refuses.
bool checkXmlShape(const QByteArray& text, const QString& path) {
    QXmlStreamReader reader(text);
    int depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The counter moves only for start elements, as the second test is not reached for other
        // tokens. Depth 256 passes and 257 is refused. The reader works without recursion on
        // nesting, so deep input can be counted here before the DOM sees it.
        if (token == QXmlStreamReader::StartElement && ++depth > kMaxDepth) {
            reportInternalError(QString::asprintf("Cannot read %s at line %lld. Elements nested deeper than %d.",
                                                  path.toLocal8Bit().constData(), reader.lineNumber(), kMaxDepth));
            return false;
        }
        if (token == QXmlStreamReader::EndElement) --depth;
    }
    // The loop also ends at a parse error, so a normal end and a broken document can be told apart
    // only here.
    if (reader.hasError()) {
        reportInternalError(QString::asprintf("Cannot read %s at line %lld. %s", path.toLocal8Bit().constData(),
                                              reader.lineNumber(), reader.errorString().toLocal8Bit().constData()));
        return false;
    }
    return true;
}

}  // namespace

AssessmentAreaStore* AssessmentAreaStore::instance(bool allAreas) {
    static AssessmentAreaStore store;  // lives until the module is unloaded
    // The switch takes effect at the next load or reload, where readAreas looks at it; areas that
    // are already read are not changed by it.
    store.setAllAreas(allAreas);
    return &store;
}

AssessmentAreaStore::AssessmentAreaStore() {
    // Basic is kept outside the map, so loops over mAreas cover just the types 0 to 9.
    mBasicArea = new AssessmentArea(AssessmentArea::Basic);
    // Every type gets its object once and keeps it; a reload empties and refills it. The loading
    // loops count on this and use the map's value without a null test.
    for (int type = AssessmentArea::Etch; type <= AssessmentArea::AssemblyMerge; ++type)
        mAreas.insert(type, new AssessmentArea(static_cast<AssessmentAreaType>(type)));
    // These are the spellings accepted in the "name" of a View, with case kept; addView drops a
    // view with another name.
    const std::pair<const char*, ViewType> names[] = {
        {"Default", ViewType::Default},
        {"Package", ViewType::Package},
        {"RefDes", ViewType::RefDes},
        {"Padstack", ViewType::Padstack},
        {"Net", ViewType::Net},
        {"CompType", ViewType::CompType},
        {"PartNum", ViewType::PartNum},
        {"Category", ViewType::Category},
        {"NetlistCategory", ViewType::NetlistCategory},
    };
    for (const auto& [name, type] : names) mViewTypes.insert(QString::fromLatin1(name), type);
}

AssessmentAreaStore::~AssessmentAreaStore() {
    qDeleteAll(mAreas);
    delete mBasicArea;
}

// Gives null for -1 and for any number that is no area type, so each query tests the pointer
// before using it.
AssessmentArea* AssessmentAreaStore::area(int areaType) const {
    if (areaType == AssessmentArea::Basic) return mBasicArea;
    return mAreas.value(areaType, nullptr);
}

// ---------------------------------------------------------------------------------------------
// Loading

bool AssessmentAreaStore::load(const QString& path, const QString& defaultsPath, bool enciphered) {
    // reload() works from these three members alone, so they must be set before it is called. The
    // enciphered mode holds for the defaults file as well as for the customization file.
    mFilePath = path;
    mDefaultsPath = defaultsPath;
    mEnciphered = enciphered;
    return reload();
}

bool AssessmentAreaStore::reload() {
    // The file is parsed into a local document, so a file that cannot be read or parsed leaves the
    // current document and the areas as they were.
    QDomDocument doc;
    if (!readDocument(mFilePath, doc)) return false;
    mDocument = doc;
    // This must come before the readers, because they append missing elements to the root.
    ensureRootElement();
    // Completions are written once, after the whole load, so that the backup keeps the previous
    // file rather than a half-completed one.
    mSavePending = false;
    // A step that fails stops the ones after it, so the excluded checklists and the views are read
    // only when the areas were.
    const bool read = readAreas() && readExcludedChecklists() && readViews();
    // The outcome of this save does not enter the result: the load is judged by what was read, and
    // saveAs logs its own failures.
    if (mSavePending) save();
    return read;
}

bool AssessmentAreaStore::readDocument(const QString& path, QDomDocument& doc) {
    QFile file(path);
    // Text mode translates line ends, which would damage enciphered bytes, so it is used for plain
    // files only.
    if (!file.open(mEnciphered ? QIODevice::ReadOnly : QIODevice::ReadOnly | QIODevice::Text)) {
        reportInternalError(file.errorString());
        return false;
    }
    // Asking for one byte above the limit shows that a file is too large without reading all of
    // it: 16777216 bytes pass, and a 16777217th refuses the file.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    if (bytes.size() > kMaxFileSize) {
        reportInternalError(QString::asprintf("File %s is larger than %lld bytes.", path.toLocal8Bit().constData(),
                                              static_cast<long long>(kMaxFileSize)));
        return false;
    }
    QByteArray text = bytes;
    if (mEnciphered) {
        if (!decipher(bytes, text)) return false;
        // The host's buffers may carry zero bytes after the document.
        const int end = text.indexOf('\0');
        // Anything after the first zero byte would be read as content behind the root element and
        // fail the parse.
        if (end >= 0) text.truncate(end);
    }
    // The shape check has to run before setContent, which would otherwise already have built the
    // deep tree that the limit is there to prevent.
    if (!checkXmlShape(text, path)) return false;
    QString error;
    int line = 0;
    int column = 0;
    if (!doc.setContent(text, true, &error, &line, &column)) {
        reportInternalError(QString::asprintf("Cannot read %s at line %d. %s", path.toLocal8Bit().constData(), line,
                                              error.toLocal8Bit().constData()));
        return false;
    }
    return true;
}

bool AssessmentAreaStore::decipher(const QByteArray& stored, QByteArray& text) {
    // Cleared first, so that every failure below leaves an empty text and not an old one.
    text.clear();
    if (stored.isEmpty()) {
        reportInternalError(QStringLiteral("Empty assessment area file."));
        return false;
    }
    // The output buffer is 10 bytes larger than the stored form, so 1000 stored bytes get 1010.
    // The size is cast to int, which holds for input within kMaxFileSize as readDocument passes
    // it.
    const qint64 plainSize = qint64(stored.size()) + 10;
    QByteArray plain(static_cast<int>(plainSize), '\0');
    size_t plainLength = 0;
    int status = gen__crypt_decrypt_buffer(GEN_CRYPT_DECRYPT, stored.constData(), static_cast<size_t>(stored.size()),
                                           static_cast<size_t>(plainSize), plain.data(), &plainLength);
    if (status != 0) {
        reportInternalError(QString::asprintf("Decryption error %d.", status));
        return false;
    }
    // The reported length is capped by the buffer size, so the array is never set longer than what
    // was allocated.
    plain.truncate(static_cast<int>(std::min<qint64>(plainSize, static_cast<qint64>(plainLength))));
    bool compressed = false;
    size_t unpackedLength = 0;
    status = gen__compress_test_buffer(plain.constData(), &compressed, &unpackedLength);
    if (status != 0) {
        reportInternalError(QString::asprintf("Illegal header of compressed buffer. Error %d.", status));
        return false;
    }
    // encipher stores plain text when packing fails, so a form that is not packed is valid here
    // and already is the document.
    if (!compressed) {
        text = plain;
        return true;
    }
    // The limit is tested before memory is requested for the unpacked text. It also keeps the cast
    // to int below in range, since 64 MiB plus 2048 bytes is 67110912.
    if (static_cast<unsigned long long>(unpackedLength) > static_cast<unsigned long long>(kMaxTextSize)) {
        reportInternalError(QString::asprintf("Unpacked assessment area file of %llu bytes is larger than %lld bytes.",
                                              static_cast<unsigned long long>(unpackedLength),
                                              static_cast<long long>(kMaxTextSize)));
        return false;
    }
    const qint64 unpackedSize = static_cast<qint64>(unpackedLength) + 2048;
    QByteArray unpacked(static_cast<int>(unpackedSize), '\0');
    size_t length = 0;
    status = gen__compress_gunzip_buffer(plain.constData(), static_cast<size_t>(plain.size()),
                                         static_cast<size_t>(unpackedSize), unpacked.data(), &length);
    if (status != 0) {
        reportInternalError(QString::asprintf("Illegal header of compressed buffer. Error %d.", status));
        return false;
    }
    unpacked.truncate(static_cast<int>(std::min<qint64>(unpackedSize, static_cast<qint64>(length))));
    text = unpacked;
    return true;
}

void AssessmentAreaStore::ensureRootElement() {
    QDomElement root = mDocument.documentElement();
    // A document that already has the right root is left alone; an empty one gets a bare root
    // element.
    if (root.nodeName() == kRoot) return;
    QDomElement wrapper = mDocument.createElement(kRoot);
    if (!root.isNull()) {
        // A document holds a single root element, so the old one is taken out before the wrapper
        // goes in. It then becomes the wrapper's child with all its content: a file whose root is
        // AssessmentAreas ends up as aaJOVRoot with AssessmentAreas inside.
        mDocument.removeChild(root);
        wrapper.appendChild(root);
    }
    mDocument.appendChild(wrapper);
}

QDomElement AssessmentAreaStore::defaultsElement(const QString& name) {
    // The defaults file is read when first needed and then kept, so later calls and reloads do not
    // parse it again. After a failure mDefaults stays null and the next call tries anew. Callers
    // get a null element and go on without defaults.
    if (mDefaults.isNull()) {
        QDomDocument doc;
        if (!readDocument(mDefaultsPath, doc)) return {};
        if (doc.documentElement().nodeName() != kRoot) {
            reportInternalError(
                QString::asprintf("File %s is not an assessment area file.", mDefaultsPath.toLocal8Bit().constData()));
            return {};
        }
        mDefaults = doc;
    }
    // If the name does not occur, item 0 of the empty list is a null node and the result is a null
    // element.
    return mDefaults.elementsByTagName(name).at(0).toElement();
}

bool AssessmentAreaStore::readAreas() {
    const QDomNodeList lists = mDocument.elementsByTagName(kAreas);
    // Without exactly one list it is not clear where areas belong or where completions should go,
    // so the load ends here.
    if (lists.count() != 1) return false;
    QDomElement list = lists.at(0).toElement();
    mBasicArea->clear();
    // With the switch off only Basic is read, without defaults and without a merge. With it on,
    // Basic stays empty after the clear above.
    if (!mAllAreas) {
        if (!mBasicArea->readXml(list.firstChildElement(areaKey(AssessmentArea::Basic)))) {
            reportInternalError(QString::asprintf("Missing assessment area %s definition.", "Basic"));
            return false;
        }
        return true;
    }
    const QDomElement defaults = defaultsElement(kAreas);
    bool changed = false;
    for (int type = AssessmentArea::Etch; type <= AssessmentArea::AssemblyMerge; ++type) {
        const QString key = areaKey(type);
        AssessmentArea* current = mAreas.value(type);
        current->clear();
        bool read = list.elementsByTagName(key).count() == 1;
        if (!read) {
            const QDomElement fallback = singleElement(defaults, key);
            // The defaults belong to another document, so a deep copy is imported and the kept
            // defaults stay whole for the next load. An area found in neither place is left empty,
            // which is no error.
            if (!fallback.isNull()) {
                list.appendChild(mDocument.importNode(fallback, true));
                changed = true;
                read = true;
            }
        }
        // Reading comes after the completion, so an area copied from the defaults goes through the
        // same reader as one from the file.
        if (read && !current->readXml(list.firstChildElement(key))) {
            reportInternalError(
                QString::asprintf("Missing assessment area %s definition.", key.toLocal8Bit().constData()));
            return false;
        }
    }
    // The merge asks whether any area holds an action, so it can run only after the loop has read
    // all of them.
    if (!mergeDefaultActions(list, defaults, changed)) return false;
    if (changed) mSavePending = true;
    return true;
}

bool AssessmentAreaStore::mergeDefaultActions(QDomElement& list, const QDomElement& defaults, bool& changed) {
    // Without defaults there is nothing to complete, and the customization file is used as it
    // stands.
    if (defaults.isNull()) return true;
    const auto anyAreaHas = [this](auto&& test) { return std::any_of(mAreas.cbegin(), mAreas.cend(), test); };
    for (int type = AssessmentArea::Etch; type <= AssessmentArea::AssemblyMerge; ++type) {
        const QString key = areaKey(type);
        const QDomElement defaultArea = singleElement(defaults, key);
        if (defaultArea.isNull()) continue;
        AssessmentArea* current = mAreas.value(type);

        const QDomNodeList regulars = defaultArea.elementsByTagName(kRegularAction);
        for (int i = 0; i < regulars.count(); ++i) {
            const QDomElement action = regulars.at(i).toElement();
            const QString name = action.attribute(kName);
            // A regular action is added only if no area at all has one of that name, so an action
            // moved to another area is not brought back to its default place. An added action is
            // registered at once and counts for the areas that follow.
            if (anyAreaHas([&](const AssessmentArea* a) { return a->hasAction(name); })) continue;
            if (!appendDefaultAction(list, key, current, action, kRegularAction)) return false;
            changed = true;
        }

        const QDomNodeList partials = defaultArea.elementsByTagName(kPartialAction);
        for (int i = 0; i < partials.count(); ++i) {
            const QDomElement action = partials.at(i).toElement();
            const QString name = action.attribute(kName);
            // Partial actions are compared within their own area, because several areas can share
            // one action by categories. A missing one is added whole, with all its categories.
            if (!current->hasAction(name)) {
                if (!appendDefaultAction(list, key, current, action, kPartialAction)) return false;
                changed = true;
                continue;
            }
            const QDomNodeList categories = action.elementsByTagName(kCategory);
            for (int j = 0; j < categories.count(); ++j) {
                const QDomElement category = categories.at(j).toElement();
                const QString categoryName = category.attribute(kName);
                // A category is added only if no area takes it for this action. If the defaults
                // list "a" and "b" under Solder, and the file keeps "a" there but has "b" under
                // Etch, nothing is added.
                if (anyAreaHas([&](const AssessmentArea* a) { return a->actionIncludesCategory(name, categoryName); }))
                    continue;
                const QDomElement areaElement = singleElement(list, key);
                if (areaElement.isNull()) return false;
                QDomElement target;
                const QDomNodeList candidates = areaElement.elementsByTagName(kPartialAction);
                for (int k = 0; k < candidates.count() && target.isNull(); ++k)
                    if (candidates.at(k).toElement().attribute(kName) == name) target = candidates.at(k).toElement();
                if (target.isNull()) continue;
                // The category must go into one definite list, so an action with none or several
                // of them ends the merge with an error.
                QDomElement lists = singleElement(target, kCategories);
                if (lists.isNull()) return false;
                const QDomNode copy = lists.appendChild(mDocument.importNode(category, true));
                changed = true;
                // The copied node goes into the action held in memory too, so that document and
                // areas agree without another load.
                current->addPartialActionCategory(name, copy);
            }
        }
    }
    return true;
}

bool AssessmentAreaStore::appendDefaultAction(QDomElement& list, const QString& key, AssessmentArea* area,
                                              const QDomElement& defaultAction, const QString& tag) {
    QDomElement areaElement = singleElement(list, key);
    if (areaElement.isNull()) return false;
    // The copy goes into the document first and is then read from there, so the action in memory
    // comes from the node that will be saved. The false result above is for an area without one
    // definite element.
    const QDomNode copy = areaElement.appendChild(mDocument.importNode(defaultAction, true));
    area->readAction(copy, tag);
    return true;
}

bool AssessmentAreaStore::readExcludedChecklists() {
    mExcludedChecklists.clear();
    // A missing element is created so that later code finds one. This alone does not set
    // mSavePending, so the new element reaches the disk only together with another change or an
    // explicit save.
    if (mDocument.elementsByTagName(kExcludedChecklists).count() != 1)
        mDocument.documentElement().appendChild(mDocument.createElement(kExcludedChecklists));
    const QDomElement excluded = mDocument.elementsByTagName(kExcludedChecklists).at(0).toElement();
    const QDomNodeList checklists = excluded.elementsByTagName(kChecklist);
    for (int i = 0; i < checklists.count(); ++i) {
        const QDomElement checklist = checklists.at(i).toElement();
        // The read stops at the first nameless entry; the names before it stay in the list.
        if (!checklist.hasAttribute(kName)) {
            reportInternalError(
                QString::asprintf("Illegal excluded checklist name at line %d.", checklist.lineNumber()));
            return false;
        }
        mExcludedChecklists.append(checklist.attribute(kName));
    }
    return true;
}

namespace {

// The "name" of every View below an element; false, logged, at the first View without one.
bool viewNames(const QDomElement& area, QStringList& names) {
    // Names are added in document order and none is skipped, so index i of the list belongs to
    // item i of the same element search; readViews depends on that.
    const QDomNodeList views = area.elementsByTagName(kView);
    for (int i = 0; i < views.count(); ++i) {
        const QDomElement view = views.at(i).toElement();
        if (!view.hasAttribute(kName)) {
            reportInternalError(QString::asprintf("Illegal view name at line %d.", view.lineNumber()));
            return false;
        }
        names.append(view.attribute(kName));
    }
    return true;
}

}  // namespace

bool AssessmentAreaStore::readViews() {
    mViews.clear();
    const QDomElement defaults = defaultsElement(kViews);
    QDomElement views;
    if (mDocument.elementsByTagName(kViews).count() == 1) {
        views = mDocument.elementsByTagName(kViews).at(0).toElement();
        bool changed = false;
        // With null defaults this loop does not run, and the file's own views are used as they
        // are.
        for (QDomElement defaultArea = defaults.firstChildElement(); !defaultArea.isNull();
             defaultArea = defaultArea.nextSiblingElement()) {
            QDomElement areaElement = singleElement(views, defaultArea.nodeName());
            // An area without an element of its own takes over all default views at once, so there
            // is nothing to compare one by one.
            if (areaElement.isNull()) {
                views.appendChild(mDocument.importNode(defaultArea, true));
                changed = true;
                continue;
            }
            QStringList present;
            QStringList offered;
            if (!viewNames(areaElement, present) || !viewNames(defaultArea, offered)) return false;
            const QDomNodeList defaultViews = defaultArea.elementsByTagName(kView);
            for (int i = 0; i < defaultViews.count(); ++i) {
                // Only views with a new name are added, so an "active" setting in the file is
                // never replaced by the default. If the file has "Net" and the defaults offer
                // "Net" and "RefDes", just "RefDes" is copied.
                if (present.contains(offered.at(i))) continue;
                areaElement.appendChild(mDocument.importNode(defaultViews.at(i), true));
                changed = true;
            }
        }
        if (changed) mSavePending = true;
    } else {
        // The whole default element is copied in. If there are no defaults either, the copy is
        // null, the function ends at the test below, and views() answers with its fallback.
        views = mDocument.documentElement().appendChild(mDocument.importNode(defaults, true)).toElement();
        mSavePending = true;
    }
    if (views.isNull()) return true;
    // The children are read after the completion, so default views and the file's own take the
    // same path. Each child's element name is the area key.
    for (QDomElement areaElement = views.firstChildElement(); !areaElement.isNull();
         areaElement = areaElement.nextSiblingElement()) {
        const QDomNodeList list = areaElement.elementsByTagName(kView);
        for (int i = 0; i < list.count(); ++i) {
            const QDomElement view = list.at(i).toElement();
            if (!view.hasAttribute(kName)) {
                reportInternalError(QString::asprintf("Illegal view name at line %d.", view.lineNumber()));
                return false;
            }
            // A missing "active" attribute gives an empty text, which addView stores as not
            // active.
            addView(areaElement.nodeName(), view.attribute(kName), view.attribute(kActive));
        }
    }
    return true;
}

void AssessmentAreaStore::addView(const QString& areaKeyText, const QString& name, const QString& active) {
    const int type = assessmentAreaTypeFromText(areaKeyText);
    const auto viewType = mViewTypes.constFind(name);
    // Unknown area or view names are passed over without a message, so they do not fail the load
    // and remain in the document when it is saved.
    if (type == AssessmentArea::Undefined || viewType == mViewTypes.constEnd()) return;
    mViews.insert(type, AreaView{viewType.value(), active == kYes});
}

// ---------------------------------------------------------------------------------------------
// Saving

bool AssessmentAreaStore::save() { return saveAs(mFilePath); }

bool AssessmentAreaStore::encipher(const QByteArray& text, const QString& fileName, QByteArray& out) {
    // Cleared first, so the caller never finds a partial result after a failure.
    out.clear();
    const QByteArray name = fileName.toLocal8Bit();
    const qint64 length = text.size();
    // A larger text would make a file that no load accepts.
    if (length > kMaxTextSize) {
        reportInternalError(
            QString::asprintf("File %s encryption failed. Error %d.", name.constData(), GEN_ST_BUFFER_SMALL));
        return false;
    }
    // Packing can make small or dense input larger, hence the reserve of a fifth and the floor:
    // 1000 bytes get 2048, and 100000 bytes get 120000. At the text limit this is about 80
    // million, which still fits the int size of the array.
    const qint64 packSize = std::max<qint64>(2048, static_cast<qint64>(static_cast<double>(length) * 1.2));
    QByteArray packed(static_cast<int>(packSize), '\0');
    size_t packedLength = 0;
    int status = gen__compress_gzip_buffer(-1, 1, text.constData(), static_cast<size_t>(length),
                                           static_cast<size_t>(packSize), packed.data(), &packedLength);
    int mode = GEN_CRYPT_PACKED;
    const char* data = packed.constData();
    size_t dataLength = packedLength;
    // Failed packing is logged but does not stop the save. The plain text is sealed instead under
    // its own mode, and decipher recognizes such a form by testing for compression.
    if (status != 0) {
        reportInternalError(QString::asprintf("File %s compression failed. Error %d.", name.constData(), status));
        mode = GEN_CRYPT_PLAIN;
        data = text.constData();
        dataLength = static_cast<size_t>(length);
    }
    const size_t sealedSize = gen__crypt_encrypt_max_len(mode, dataLength);
    // readDocument refuses files above this size, so writing one would leave a customization file
    // that cannot be loaded again.
    if (sealedSize > static_cast<size_t>(kMaxFileSize)) {
        reportInternalError(
            QString::asprintf("File %s encryption failed. Error %d.", name.constData(), GEN_ST_BUFFER_SMALL));
        return false;
    }
    QByteArray sealed(static_cast<int>(sealedSize), '\0');
    size_t sealedLength = 0;
    status = gen__crypt_encrypt_buffer(mode, data, dataLength, sealedSize, sealed.data(), &sealedLength);
    if (status != 0) {
        reportInternalError(QString::asprintf("File %s encryption failed. Error %d.", name.constData(), status));
        return false;
    }
    sealed.truncate(static_cast<int>(std::min(sealedSize, sealedLength)));
    out = sealed;
    return true;
}

bool AssessmentAreaStore::saveAs(const QString& path) {
    const QByteArray text = mDocument.toByteArray(1);
    QByteArray content = text;
    // Enciphering comes before any file is opened, so a failure here leaves the file on disk
    // untouched.
    if (mEnciphered && !encipher(text, path, content)) return false;

    // The new content is complete on disk before the previous file is moved aside.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file beside the target, and the target keeps its content
    // until the commit.
    if (!file.open(QIODevice::WriteOnly)) {
        reportInternalError(file.errorString());
        return false;
    }
    // A short write or a failed flush must show up now, while the write can still be dropped, and
    // not after the old file has been replaced.
    if (file.write(content) != content.size() || !file.flush()) {
        reportInternalError(file.errorString());
        file.cancelWriting();
        return false;
    }
    QString error;
    // The backup sits beside the file with the ending added: "areas.xml" gives "areas.xml.bak".
    if (!jov::commitKeepingBackup(file, path, QStringLiteral("%1.bak").arg(path), &error)) {
        reportInternalError(error);
        return false;
    }
    // The store moves to the new path only after success, so later calls of save() and reload()
    // use it; after a failure they stay with the old one.
    mFilePath = path;
    return true;
}

void AssessmentAreaStore::fileFolder(QString& out) const {
    // An empty path is handled apart, because QFileInfo would turn it into the current directory.
    out = mFilePath.isEmpty() ? QString() : QFileInfo(mFilePath).absolutePath();
}

// ---------------------------------------------------------------------------------------------
// Queries

QList<AreaView> AssessmentAreaStore::views(int areaType) const {
    // QMultiMap returns the values of one key with the newest first, so the view that stands last
    // in the file leads the list.
    QList<AreaView> list = mViews.values(areaType);
    // A caller always gets at least one view, even for an area that the file does not mention.
    if (list.isEmpty()) list.append(AreaView{ViewType::Default, true});
    return list;
}

QString AssessmentAreaStore::extractKeyPart(const QString& text) {
    const int colon = text.indexOf(QLatin1Char(':'));
    const int semicolon = text.indexOf(QLatin1Char(';'));
    // The part between the first colon and the first semicolon is the key: "A:b;c" gives "b".
    // Without a colon indexOf is -1 and the start is 0, so "b;c" also gives "b".
    const int start = colon + 1;
    // A semicolon that is missing, stands first or comes before the colon ends nothing, and the
    // rest of the text is taken: "a;b:c" gives "c" and ";x" stays ";x".
    if (semicolon <= 0 || semicolon < colon) return text.mid(start);
    return text.mid(start, semicolon - start);
}

QString AssessmentAreaStore::extractAssignedKeyPart(const QString& text) {
    // Only the text before the first "=" counts, and its outer blanks go: "A:b = 5" gives "b".
    // Text without "=" is used whole.
    return extractKeyPart(text.section(QLatin1Char('='), 0, 0).trimmed());
}

bool AssessmentAreaStore::areaIncludesCategory(int areaType, const QString& action, const QString& categoryKey) const {
    const AssessmentArea* a = area(areaType);
    return a && a->actionTakesCategory(action, extractKeyPart(categoryKey));
}

int AssessmentAreaStore::areaTypeOf(const QString& action, const QString& categoryKey) const {
    const QString category = extractKeyPart(categoryKey);
    // QMap runs in ascending key order, so if Etch (0) and Solder (1) both take the category, the
    // answer is 0. Basic is asked last, and -1 means that no area takes it.
    for (auto it = mAreas.cbegin(); it != mAreas.cend(); ++it)
        if (it.value()->actionTakesCategory(action, category)) return it.key();
    if (mBasicArea->actionTakesCategory(action, category)) return AssessmentArea::Basic;
    return AssessmentArea::Undefined;
}

int AssessmentAreaStore::categoryWeight(int areaType, const QString& action, const QString& categoryKey) const {
    // Results without an area get the middle weight of 50. A number that is no area type, such as
    // 11, gives -1, the same answer as an area that does not take the category.
    if (areaType == AssessmentArea::Undefined) return 50;
    const AssessmentArea* a = area(areaType);
    return a ? a->categoryWeight(action, extractKeyPart(categoryKey)) : -1;
}

int AssessmentAreaStore::actionWeight(int areaType, const QString& action) const {
    // Tested before the lookup, because area() has no object for -1 and the answer would be -1
    // instead of 50.
    if (areaType == AssessmentArea::Undefined) return 50;
    const AssessmentArea* a = area(areaType);
    return a ? a->actionWeight(action) : -1;
}

int AssessmentAreaStore::maxCategoryWeight(int areaType, const QString& action) const {
    // Follows the same rule as the other two weights, so a result without an area is also measured
    // against 50.
    if (areaType == AssessmentArea::Undefined) return 50;
    const AssessmentArea* a = area(areaType);
    return a ? a->maxCategoryWeight(action) : -1;
}

bool AssessmentAreaStore::isAreaEmpty(int areaType) const {
    const AssessmentArea* a = area(areaType);
    // A number that is no area type is not reported as empty; true needs an existing area without
    // any action.
    return a ? a->isEmpty() : false;
}
