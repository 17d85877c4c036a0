/*
 * Keeps a list of message texts in one XML file in a shared folder and guards changes to it with a
 * lock file beside it. The model is read by load() or, at the start of an edit, by lock(), which
 * reads again if another window has changed the file. Edits then go through the add, update and
 * remove methods, which write the whole file at once but take no lock themselves. unlock() saves a
 * last time and gives the lock back. A stamp of size, time and hash tells this window's own writes
 * from those of others.
 */
#include "reports/jov_cannedmessages.h"

#include "InternalException.h"
#include "RepTree.h"
#include "base/jov_check.h"
#include "base/jov_status.h"
#include "gen.h"
#include "hab.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>

#include <cerrno>
#include <csignal>

#include <unistd.h>

namespace {

const QString kRootTag = QStringLiteral("CannedMessages");
const QString kFileName = QStringLiteral("jovCannedMessages.xml");
const QString kLockName = QStringLiteral("jovCannedMessages.lock");
constexpr int kPathSize = 1024;

// Only a label for the lock file and lockOwner(); ownership is decided by the token, not by this
// name.
QString userName() {
    const QByteArray user = qgetenv("USER");
    return user.isEmpty() ? QString::fromLocal8Bit(qgetenv("USERNAME")) : QString::fromLocal8Bit(user);
}

// "key=value" lines of a lock file.
QString lockField(const QString& text, const QString& key) {
    // The '=' is part of the prefix test, so a key never matches a longer one. For "pid=42" and
    // key "pid", mid(4) gives "42".
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (line.startsWith(key + QLatin1Char('='))) return line.mid(key.size() + 1);
    return QString();
}

// An unopenable lock gives an empty text, which callers see as a lock without fields.
QString readLock(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(file.read(4096));
}

QString hostName() {
    // The zeroed buffer and the size less one keep the name terminated even if it is cut short.
    char name[256] = {};
    return ::gethostname(name, sizeof(name) - 1) == 0 ? QString::fromLocal8Bit(name) : QString();
}

// Signal 0 only tests for the process. EPERM means it exists but belongs to another user, so it
// counts as alive. Zero and negative ids are excluded because kill() takes them as process groups.
bool processAlive(qint64 pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }

// A shared file this window will not use: the user's box says what is wrong with it.
[[noreturn]] void refuseFile(const QString& path, const QString& why) {
    const QString text = QStringLiteral(
                             "The shared canned messages file '%1' %2. It is left as it is, and the canned messages "
                             "cannot be changed until it reads again.")
                             .arg(path, why);
    gen__log_write("WARNING", "%s\n", text.toLocal8Bit().constData());
    gen__err_sound();
    throw InternalException(jov::kNotCreated, text.toLocal8Bit().constData());
}

}  // namespace

CannedMessages::CannedMessages(const QString& folder, int staleSeconds)
    : mFolder(folder), mStaleSeconds(staleSeconds) {}

CannedMessages::~CannedMessages() {
    // A window that ends during an edit gives its lock back; the document itself was saved at
    // every change.
    if (holdsLock() && lockField(readLock(lockPath()), QStringLiteral("token")).toUtf8() == mLockToken)
        QFile::remove(lockPath());
}

QString CannedMessages::sharedFolder() {
    char folder[kPathSize] = {};
    JOV_HOST_THROW(hab__rep_get_share_dir(folder, kPathSize));
    return QString::fromLocal8Bit(folder);
}

QString CannedMessages::path() const { return QDir(mFolder).filePath(kFileName); }
QString CannedMessages::lockPath() const { return QDir(mFolder).filePath(kLockName); }

// A file that is missing or cannot be opened gives a default stamp, with exists left out of true.
CannedMessages::Stamp CannedMessages::stampOf(const QString& path) {
    Stamp stamp;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return stamp;
    stamp.exists = true;
    stamp.size = file.size();
    stamp.modifiedMs = QFileInfo(file).lastModified().toMSecsSinceEpoch();
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(&file);
    stamp.hash = hash.result();
    return stamp;
}

void CannedMessages::load() {
    if (mCannedMessages) return;
    // Taken before the read, so that a write by another window during the read still differs from
    // the stamp and is noticed later.
    const Stamp stamp = stampOf(path());
    // Asks for existence again instead of using stamp.exists: a file that is there but cannot be
    // opened must go on to the refusal below, not be taken for a missing one.
    if (!QFileInfo::exists(path())) {
        mUnreadable = false;
        ensure();
        mStamp = Stamp();
        return;
    }
    // Set ahead of the checks, so that each throw below leaves it set and ensure() goes on
    // refusing edits.
    mUnreadable = true;
    if (stamp.size > kMaxFileSize)
        refuseFile(path(), QStringLiteral("is larger than %1 bytes and is not read").arg(kMaxFileSize));
    auto model = std::make_unique<RepModel>();
    QString error;
    if (!model->loadReport(path(), &error)) refuseFile(path(), QStringLiteral("cannot be read (%1)").arg(error));
    RepItem* root = model->findRepItem(kRootTag);
    if (!root) refuseFile(path(), QStringLiteral("holds no list of canned messages"));
    mCannedMessages = std::move(model);
    mCannedMessagesItem = root;
    mStamp = stamp;
    mUnreadable = false;
}

// Starts an empty document when none is loaded. load() or lock() has to come before an edit, since
// the edit's save writes whatever document is held to the shared path.
void CannedMessages::ensure() {
    if (mCannedMessages) return;
    // An unreadable shared file is never replaced by an empty document.
    if (mUnreadable) refuseFile(path(), QStringLiteral("could not be read"));
    mCannedMessages = std::make_unique<RepModel>(kRootTag);
    mCannedMessagesItem = mCannedMessages->findRepItem(kRootTag);
    JOV_CHECK_L_PTR(this->mCannedMessagesItem, jov::kNotCreated);
}

void CannedMessages::save() {
    if (!mCannedMessages) return;
    JOV_CHECK_THROW(mCannedMessages->saveReport(path()), jov::kNotCreated);
    // Stamped again so that this window's own write does not count as a change by another.
    mStamp = stampOf(path());
}

bool CannedMessages::changedSinceRead() const {
    const Stamp now = stampOf(path());
    // With no file to read, the loaded document stays in use.
    if (!now.exists) return false;
    if (!mStamp.exists) return true;
    if (now.modifiedMs < mStamp.modifiedMs) return false;  // an older file put back stays unread
    // The hash catches edits that keep the size; a newer time alone, with the same content, is no
    // change.
    return now.size != mStamp.size || now.hash != mStamp.hash;
}

// Replaces the whole model, so node pointers fetched earlier must be looked up again, also after a
// lock() that reloads.
void CannedMessages::reload() {
    mCannedMessages.reset();
    mCannedMessagesItem = nullptr;
    load();
}

bool CannedMessages::isStale(const QString& lockText, const QDateTime& modified) const {
    const QString host = lockField(lockText, QStringLiteral("host"));
    const qint64 pid = lockField(lockText, QStringLiteral("pid")).toLongLong();
    // A process id means something only on its own host; for locks from elsewhere only the age
    // below counts.
    if (host == hostName() && pid > 0 && !processAlive(pid)) return true;
    // With a limit of 600 seconds, a lock aged 600 is kept and one aged 601 is stale, even if its
    // process still runs.
    return modified.isValid() && modified.secsTo(QDateTime::currentDateTimeUtc()) > mStaleSeconds;
}

bool CannedMessages::lock() {
    if (holdsLock()) return true;
    const QByteArray token = QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    // The second round exists to retry after a stale lock was removed or the lock vanished; a lock
    // found then is respected, whatever its age.
    for (int attempt = 0; attempt < 2 && !holdsLock(); ++attempt) {
        QFile file(lockPath());
        // NewOnly makes creation fail if the file exists, so only one window can create the lock.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            const QString owner =
                QStringLiteral("user=%1\nhost=%2\npid=%3\ntime=%4\ntoken=%5\n")
                    .arg(userName(), hostName())
                    .arg(QCoreApplication::applicationPid())
                    .arg(QDateTime::currentDateTimeUtc().toString(Qt::ISODate), QString::fromLatin1(token));
            const bool written = file.write(owner.toUtf8()) > 0 && file.flush();
            file.close();
            if (!written) {
                // A half-written lock would otherwise keep all windows out until it grows stale.
                QFile::remove(lockPath());
                jov::throwFailedCheck("lock file written", jov::kNotCreated, __FILE__, __LINE__);
            }
            mLockToken = token;
            break;
        }
        if (!QFileInfo::exists(lockPath())) continue;  // given back meanwhile
        const QString text = readLock(lockPath());
        if (attempt > 0 || !isStale(text, QFileInfo(lockPath()).lastModified().toUTC())) return false;
        gen__log_write("WARNING", "The stale canned messages lock of %s is broken.\n",
                       lockOwner().toLocal8Bit().constData());
        QFile::remove(lockPath());
    }
    if (!holdsLock()) return false;
    try {
        // Edits must start from the latest shared content, or the next save would overwrite what
        // another window added.
        if (!mCannedMessages || changedSinceRead()) reload();
    } catch (...) {
        unlock();
        throw;
    }
    return true;
}

void CannedMessages::unlock() {
    // After a stale lock is broken, the file may carry another window's token; then this window
    // neither saves nor removes it.
    const bool ours = holdsLock() && lockField(readLock(lockPath()), QStringLiteral("token")).toUtf8() == mLockToken;
    // Cleared before anything can throw, so the object never goes on believing it holds the lock.
    mLockToken.clear();
    const bool file_exists = ours;
    JOV_CHECK_THROW(file_exists, jov::kIndexOutOfRange);
    try {
        // Saved while the lock file still stands, so the next holder reads the finished document.
        // After a failed reload there is no model, and save() leaves the shared file alone.
        save();
    } catch (...) {
        QFile::remove(lockPath());
        throw;
    }
    if (!QFile::remove(lockPath()) && QFileInfo::exists(lockPath())) {
        gen__log_write("ERROR", "The canned messages lock '%s' cannot be removed.\n",
                       lockPath().toLocal8Bit().constData());
        jov::throwFailedCheck("lock file removed", jov::kIndexOutOfRange, __FILE__, __LINE__);
    }
}

QString CannedMessages::lockOwner() const {
    const QString text = readLock(lockPath());
    if (text.isEmpty()) return QString();
    return QStringLiteral("%1@%2").arg(lockField(text, QStringLiteral("user")),
                                       lockField(text, QStringLiteral("host")));
}

CannedMessages::EditLock::~EditLock() {
    // A guard that did not get the lock must not release one.
    if (!mHeld) return;
    try {
        mMessages.unlock();
    } catch (...) {
        // Logged where it failed; an edit's end must not throw.
    }
}

RepItem* CannedMessages::findNode(const RepItemData* data) const {
    return mCannedMessages ? mCannedMessages->findRepItem(data, QStringLiteral("name")) : nullptr;
}

// A null parent means the root item. An existing match is returned instead of a second node, and
// the file is saved in either case.
RepItem* CannedMessages::addNode(RepItem* parent, const RepItemData* data, const QString& keyAttr) {
    ensure();
    RepItem* newRepItem = mCannedMessages->findOrAddRepItem(parent ? parent : mCannedMessagesItem, data, keyAttr);
    JOV_CHECK_L_PTR(newRepItem, jov::kNotCreated);
    save();
    return newRepItem;
}

RepItem* CannedMessages::addMessage(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                                    const QString& keyAttr) {
    ensure();
    RepItem* newRepItem =
        mCannedMessages->findOrAddRepItem(parent ? parent : mCannedMessagesItem, tag, attr, value, keyAttr);
    JOV_CHECK_L_PTR(newRepItem, jov::kNotCreated);
    save();
    return newRepItem;
}

void CannedMessages::updateMessage(RepItem* item, const QString& tag, const QString& attr, const QString& oldValue,
                                   const QString& newValue, const QString& keyAttr) {
    if (!item) return;
    ensure();
    mCannedMessages->updateRepItem(item, tag, attr, oldValue, newValue, keyAttr);
    save();
}

void CannedMessages::removeMessage(RepItem* item, const QString& tag, const QString& keyAttrName,
                                   const QString& value) {
    // An empty value is ignored before the key attribute is checked, so a missing key name throws
    // only when there is something to remove.
    if (!mCannedMessages || !item || value.isEmpty()) return;
    JOV_CHECK_THROW(keyAttrName.isEmpty() == false, jov::kMissingArgument);
    mCannedMessages->removeFromReport(item, tag, keyAttrName, value);
    save();
}

void CannedMessages::messageTexts(const RepItemData* node, const QString& tag, const QString& attr,
                                  QStringList& out) const {
    // Without a document, a node or a match, out stays as the caller passed it; a lookup never
    // creates a document.
    if (!mCannedMessages || !node) return;
    if (const RepItem* item = mCannedMessages->findRepItem(node, QStringLiteral("name")))
        item->attributeList(tag, attr, out);
}
