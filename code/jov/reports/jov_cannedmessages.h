// Canned messages: the issue texts that all users of an installation share, kept as one report
// document in the report server's shared folder, per result node ("Msg" items keyed by "Issue").
//
// Other users write the same file. An edit takes the lock file first (created atomically, with
// its owner written in it), reloads the document when the file changed since this window read or
// wrote it, saves at every change and gives the lock back; EditLock does both ends on every path.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>

class RepItem;
class RepItemData;
class RepModel;

class CannedMessages {
public:
    static constexpr int kDefaultStaleSeconds = 15 * 60;
    // Larger shared files are refused: they cannot be message lists.
    static constexpr qint64 kMaxFileSize = qint64{32} * 1024 * 1024;

    // folder: the shared folder; a lock older than staleSeconds may be broken.
    explicit CannedMessages(const QString& folder, int staleSeconds = kDefaultStaleSeconds);
    ~CannedMessages();
    CannedMessages(const CannedMessages&) = delete;
    CannedMessages& operator=(const CannedMessages&) = delete;

    // The shared folder as the host names it; throws its status.
    static QString sharedFolder();
    QString path() const;
    QString lockPath() const;

    // Reads the file once; a missing file gives an empty document. A file that cannot be read
    // leaves no document, and nothing is written over it until it reads again. Throws on failure.
    void load();
    // An empty document when none is held (never over an unreadable file).
    void ensure();
    void save();
    // Whether another writer changed the file since this window read or wrote it: not older, and
    // of another size or content.
    bool changedSinceRead() const;
    void reload();

    // Takes the lock (reloading a changed file); false when another live owner holds it.
    bool lock();
    // Saves and removes our own lock; 823001 when the lock is gone or not ours (nothing saved).
    void unlock();
    bool holdsLock() const { return !mLockToken.isEmpty(); }
    // The owner written in the lock file ("" when there is none).
    QString lockOwner() const;

    RepModel* model() const { return mCannedMessages.get(); }
    RepItem* root() const { return mCannedMessagesItem; }
    RepItem* findNode(const RepItemData* data) const;
    RepItem* addNode(RepItem* parent, const RepItemData* data, const QString& keyAttr);
    RepItem* addMessage(RepItem* parent, const QString& tag, const QString& attr, const QString& value,
                        const QString& keyAttr);
    void updateMessage(RepItem* item, const QString& tag, const QString& attr, const QString& oldValue,
                       const QString& newValue, const QString& keyAttr);
    void removeMessage(RepItem* item, const QString& tag, const QString& keyAttr, const QString& value);
    void messageTexts(const RepItemData* node, const QString& tag, const QString& attr, QStringList& out) const;

    // Holds the lock for one edit and gives it back when it ends, exceptions included.
    class EditLock {
    public:
        explicit EditLock(CannedMessages& messages) : mMessages(messages), mHeld(messages.lock()) {}
        ~EditLock();
        EditLock(const EditLock&) = delete;
        EditLock& operator=(const EditLock&) = delete;
        bool held() const { return mHeld; }

    private:
        CannedMessages& mMessages;
        bool mHeld;
    };

private:
    struct Stamp {
        qint64 modifiedMs = 0;
        qint64 size = -1;
        QByteArray hash;
        bool exists = false;
    };
    static Stamp stampOf(const QString& path);
    bool isStale(const QString& lockText, const QDateTime& modified) const;

    QString mFolder;
    int mStaleSeconds;
    std::unique_ptr<RepModel> mCannedMessages;
    RepItem* mCannedMessagesItem = nullptr;
    Stamp mStamp;
    bool mUnreadable = false;
    QByteArray mLockToken;
};
