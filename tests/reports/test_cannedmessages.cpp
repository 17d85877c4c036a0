// The shared canned messages: a missing file, edits under the lock file, foreign, stale and
// vanished locks, changes by other writers (also two processes editing at once), and files that
// must not be read or written over.
#include "host_fixture.h"
#include "testing.h"

#include "InternalException.h"
#include "RepTree.h"
#include "base/jov_status.h"
#include "reports/jov_cannedmessages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString kMsg = QStringLiteral("Msg");
const QString kIssue = QStringLiteral("Issue");
// Every message here is filed under this node. addUnderLock() and texts() use the same one, so
// what the first adds the second finds.
const RepItemData kNode(QStringLiteral("Level"), QStringLiteral("name"), QStringLiteral("Pad to Pad"));

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

// ASSERT_TRUE needs a function that returns void, and on failure it leaves only this helper, not
// the calling test. The destructor of QFile flushes and closes, so the bytes are on disk when the
// call returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// This reads the tree in memory, not the file. To check what was saved, a test loads a second
// CannedMessages and asks that one.
QStringList texts(const CannedMessages& m) {
    QStringList out;
    m.messageTexts(&kNode, kMsg, kIssue, out);
    return out;
}

// Zero means that nothing was thrown. Exceptions of other types pass through and fail the test.
int statusOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const InternalException& e) {
        return e.getErrNumber();
    }
    return 0;
}

// Adds one message under the lock, as the issue pane does.
bool addUnderLock(CannedMessages& m, const QString& text) {
    // The guard lives until the function returns, and its end saves the edit and removes the lock
    // file. It must come before the node is looked up, because taking the lock can read the file
    // again and replace the tree.
    CannedMessages::EditLock lock(m);
    // Nothing has been changed at this point, so a caller may simply try again, as the two-process
    // test does.
    if (!lock.held()) return false;
    RepItem* node = m.addNode(nullptr, &kNode, QStringLiteral("name"));
    m.addMessage(node, kMsg, kIssue, text, kIssue);
    return true;
}

class CannedMessagesTest : public HostTest {
protected:
    // The time line holds no real time: the cases below set a lock's age through the modification
    // time of the file. The host must stay on the second line, where the owner check picks it up.
    QString lockText(const QString& host, qint64 pid) const {
        return QStringLiteral("user=other\nhost=%1\npid=%2\ntime=x\ntoken=theirs\n").arg(host).arg(pid);
    }
    QString localHost() const {
        // gethostname() need not terminate a name it had to cut. The zeroed buffer and the size
        // less one guarantee the final zero.
        char name[256] = {};
        ::gethostname(name, sizeof(name) - 1);
        return QString::fromLocal8Bit(name);
    }
    QTemporaryDir dir;
};

TEST_F(CannedMessagesTest, MissingFileGivesAnEmptyDocumentAndTheFirstEditWritesIt) {
    CannedMessages m(dir.path());
    // A missing file is not an error: the document gets a root in memory, and nothing is created
    // on disk until an edit ends.
    m.load();
    ASSERT_NE(m.root(), nullptr);
    EXPECT_FALSE(QFile::exists(m.path()));
    ASSERT_TRUE(addUnderLock(m, QStringLiteral("Move the pad")));
    EXPECT_TRUE(QFile::exists(m.path()));
    EXPECT_FALSE(QFile::exists(m.lockPath()));
    // The same text twice is one message.
    ASSERT_TRUE(addUnderLock(m, QStringLiteral("Move the pad")));
    EXPECT_EQ(texts(m), QStringList{"Move the pad"});

    // The second object has only the file to go by, so this shows that the message was saved and
    // not just kept in memory.
    CannedMessages other(dir.path());
    other.load();
    EXPECT_EQ(texts(other), QStringList{"Move the pad"});
}

TEST_F(CannedMessagesTest, ALiveForeignLockRefusesAndALeftOverOneIsBroken) {
    CannedMessages m(dir.path());
    m.load();
    ASSERT_TRUE(addUnderLock(m, QStringLiteral("first")));
    const QByteArray before = contents(m.path());

    // A process that has ended: its id names no one until the system hands it out again.
    const pid_t ended = fork();
    // _exit() leaves the child without running exit handlers or flushing the output buffers it
    // copied from the test process.
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is waited for, an ended child keeps its process id, and a check for a living owner
    // would still find it.
    waitpid(ended, nullptr, 0);

    // A process id means something only on its own host, so for "elsewhere" the age alone decides:
    // a new lock is respected and one of 3600 seconds is broken. The refused rows must stay first,
    // since a taken lock changes the file and "before" would no longer match.
    const struct {
        const char* what;
        QString lock;
        int ageSeconds;
        bool taken;
    } cases[] = {
        {"live owner on this host", lockText(localHost(), getppid()), 0, false},
        {"owner on another host", lockText(QStringLiteral("elsewhere"), 1), 0, false},
        {"owner process gone", lockText(localHost(), ended), 0, true},
        {"older than the stale time", lockText(QStringLiteral("elsewhere"), 1), 3600, true},
    };
    for (const auto& c : cases) {
        writeFile(m.lockPath(), c.lock.toUtf8());
        if (c.ageSeconds) {
            QFile f(m.lockPath());
            // setFileTime() works only on an open file.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            f.setFileTime(QDateTime::currentDateTime().addSecs(-c.ageSeconds), QFileDevice::FileModificationTime);
        }
        EXPECT_EQ(addUnderLock(m, QStringLiteral("second")), c.taken) << c.what;
        if (!c.taken) {
            EXPECT_EQ(contents(m.path()), before) << c.what;
            EXPECT_EQ(contents(m.lockPath()), c.lock.toUtf8()) << c.what;
            // The second line of the lock is "host=elsewhere"; dropping the five characters of
            // "host=" gives "other@elsewhere".
            EXPECT_EQ(m.lockOwner(), QStringLiteral("other@") + c.lock.section('\n', 1, 1).mid(5)) << c.what;
        } else {
            EXPECT_FALSE(QFile::exists(m.lockPath())) << c.what;
        }
        QFile::remove(m.lockPath());
    }
}

TEST_F(CannedMessagesTest, TakingTheLockReadsWhatAnotherWriterSaved) {
    CannedMessages mine(dir.path());
    CannedMessages theirs(dir.path());
    mine.load();
    theirs.load();
    ASSERT_TRUE(addUnderLock(mine, QStringLiteral("aaaa")));
    // This object loaded before "aaaa" was saved. Had it not read the file again on taking the
    // lock, its own save would have dropped that message.
    ASSERT_TRUE(addUnderLock(theirs, QStringLiteral("bbbb")));
    ASSERT_TRUE(addUnderLock(mine, QStringLiteral("cccc")));
    EXPECT_EQ(texts(mine), QStringList({"aaaa", "bbbb", "cccc"}));

    // A change that keeps the time and the size of what this window wrote is still seen (its
    // content differs).
    ASSERT_TRUE(addUnderLock(theirs, QStringLiteral("dddd")));
    ASSERT_TRUE(addUnderLock(mine, QStringLiteral("ffff")));
    QByteArray replaced = contents(mine.path());
    // The new text has the same four characters, so the size stays as it was. The old time is
    // noted before the rewrite and put back after it, which leaves the content as the only
    // difference.
    replaced.replace("dddd", "eeee");
    const QDateTime stamp = QFileInfo(mine.path()).lastModified();
    writeFile(mine.path(), replaced);
    {
        QFile f(mine.path());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(stamp, QFileDevice::FileModificationTime);
    }
    EXPECT_TRUE(mine.changedSinceRead());
    ASSERT_TRUE(addUnderLock(mine, QStringLiteral("gggg")));
    EXPECT_EQ(texts(mine),
              QStringList({"aaaa", "bbbb", "cccc", "dddd", "ffff", "gggg"}).replaceInStrings("dddd", "eeee"));
}

TEST_F(CannedMessagesTest, AnOlderFilePutBackIsNotReadAgain) {
    CannedMessages m(dir.path());
    m.load();
    ASSERT_TRUE(addUnderLock(m, QStringLiteral("kept")));
    QByteArray older = contents(m.path());
    older.replace("kept", "back");
    writeFile(m.path(), older);
    QFile f(m.path());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // The content differs from what was read, but a modification time that lies a day back does
    // not count as a change.
    f.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime);
    EXPECT_FALSE(m.changedSinceRead());
}

TEST_F(CannedMessagesTest, UnlockWithoutOurLockSavesNothingAndLeavesAForeignLock) {
    CannedMessages m(dir.path());
    m.load();
    ASSERT_TRUE(addUnderLock(m, QStringLiteral("one")));
    const QByteArray saved = contents(m.path());

    // The lock is taken by hand instead of through EditLock, so that the exception from unlock()
    // can be caught and its status checked.
    ASSERT_TRUE(m.lock());
    RepItem* node = m.findNode(&kNode);
    QFile::remove(m.lockPath());
    m.model()->findOrAddRepItem(node, kMsg, kIssue, QStringLiteral("unsaved"), kIssue);
    EXPECT_EQ(statusOf([&] { m.unlock(); }), jov::kIndexOutOfRange);
    // The edit existed only in memory. Without its own lock file the object must not save, as
    // someone else may have written in the meantime.
    EXPECT_EQ(contents(m.path()), saved);

    // The failed unlock has also ended the edit, so the same object can take the lock again.
    ASSERT_TRUE(m.lock());
    const QByteArray foreign = lockText(QStringLiteral("elsewhere"), 1).toUtf8();
    writeFile(m.lockPath(), foreign);
    EXPECT_EQ(statusOf([&] { m.unlock(); }), jov::kIndexOutOfRange);
    EXPECT_EQ(contents(m.lockPath()), foreign);
}

TEST_F(CannedMessagesTest, RemovalNeedsATextAndAKey) {
    CannedMessages m(dir.path());
    m.load();
    ASSERT_TRUE(addUnderLock(m, QStringLiteral("gone soon")));
    RepItem* node = m.findNode(&kNode);
    // An empty text is quietly ignored, whereas an empty key, in the next call, is an error. In
    // both cases the message stays.
    m.removeMessage(node, kMsg, kIssue, QString());
    EXPECT_EQ(texts(m).size(), 1);
    EXPECT_EQ(statusOf([&] { m.removeMessage(node, kMsg, QString(), QStringLiteral("gone soon")); }),
              jov::kMissingArgument);
    m.removeMessage(node, kMsg, kIssue, QStringLiteral("gone soon"));
    EXPECT_TRUE(texts(m).isEmpty());
}

TEST_F(CannedMessagesTest, AnUnreadableSharedFileIsNeverWrittenOver) {
    // The markup is well formed, but it declares an entity and uses it, and load() refuses it.
    const QByteArray damaged = "<!DOCTYPE x [<!ENTITY a \"b\">]><RepModel>&a;</RepModel>";
    CannedMessages probe(dir.path());
    writeFile(probe.path(), damaged);
    CannedMessages m(dir.path());
    EXPECT_NE(statusOf([&] { m.load(); }), 0);
    EXPECT_EQ(m.model(), nullptr);
    // Trying to edit throws again instead of returning false, and the checks below make sure that
    // the attempt leaves neither a changed file nor a lock behind.
    EXPECT_NE(statusOf([&] { addUnderLock(m, QStringLiteral("x")); }), 0);
    EXPECT_EQ(contents(m.path()), damaged);
    EXPECT_FALSE(QFile::exists(m.lockPath()));
    EXPECT_FALSE(host::testing::logLines("WARNING").empty());
}

// The box of a refused file says what is wrong with it, not just a status.
TEST_F(CannedMessagesTest, ARefusedFileIsNamedWithItsFault) {
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* says;
    };
    // The rows fail at different stages: while parsing, after parsing when the list is not there,
    // and on size. The last is one byte over the limit of 32 * 1024 * 1024 = 33554432.
    const Case cases[] = {
        {"not XML", "<RepModel><unclosed>", "cannot be read ("},
        {"no list", "<RepModel version=\"1\"/>", "holds no list of canned messages"},
        {"too large", QByteArray(int(CannedMessages::kMaxFileSize) + 1, ' '), "is larger than 33554432 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CannedMessages m(dir.path());
        writeFile(m.path(), c.bytes);
        QString message;
        // If load() does not throw, the message stays empty and the check of its beginning fails,
        // so no separate check is needed.
        try {
            m.load();
        } catch (const InternalException& e) {
            EXPECT_EQ(e.getErrNumber(), jov::kNotCreated);
            message = QString::fromLocal8Bit(e.getMessage());
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("The shared canned messages file '%1' %2").arg(m.path(), c.says)))
            << message.toStdString();
        EXPECT_TRUE(message.endsWith(QStringLiteral("cannot be changed until it reads again.")))
            << message.toStdString();
    }
}

// Two processes add messages at once; none is lost.
TEST_F(CannedMessagesTest, TwoProcessesEditingAtOnceLoseNothing) {
    constexpr int kEach = 25;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("JOV_CANNED_CHILD_DIR"), dir.path());
    child.setProcessEnvironment(env);
    // The child is this same executable, restricted to the one test that does its half of the
    // work. It learns the folder from the environment variable.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=CannedMessagesChild.AddsMessages")});
    ASSERT_TRUE(child.waitForStarted());
    CannedMessages m(dir.path());
    m.load();
    // A refused lock only means that the child is editing, so each message is tried until it gets
    // in. The prefixes "parent" and "child" keep the texts distinct, since equal texts would
    // become one message.
    for (int i = 0; i < kEach; ++i)
        while (!addUnderLock(m, QStringLiteral("parent %1").arg(i))) QThread::usleep(200);
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitCode(), 0) << child.readAll().toStdString();
    CannedMessages check(dir.path());
    check.load();
    // 25 from each side make 50. A skipped child would also exit with 0, so this count is what
    // shows that it really wrote.
    EXPECT_EQ(texts(check).size(), 2 * kEach);
}

// The other process of the test above; skipped when run on its own.
TEST(CannedMessagesChild, AddsMessages) {
    const QString folder = QString::fromLocal8Bit(qgetenv("JOV_CANNED_CHILD_DIR"));
    if (folder.isEmpty()) GTEST_SKIP() << "runs as the second process of TwoProcessesEditingAtOnceLoseNothing";
    CannedMessages m(folder);
    m.load();
    // The count must equal kEach in the parent's test, which expects twice that number in the end.
    for (int i = 0; i < 25; ++i)
        while (!addUnderLock(m, QStringLiteral("child %1").arg(i))) QThread::usleep(200);
}

}  // namespace

namespace {

TEST_F(CannedMessagesTest, TheSharedFolderIsTheReportServersAndMadeWhenMissing) {
    // Neither "server" nor "share" exists yet, so the whole path has to be created, not just its
    // last folder.
    host::world().reportShareFolder = dir.filePath(QStringLiteral("server/share"));
    EXPECT_EQ(CannedMessages::sharedFolder(), host::world().reportShareFolder);
    EXPECT_TRUE(QFileInfo(host::world().reportShareFolder).isDir());
    // With no share and no install folder there is nothing to build a path from, and the call
    // throws instead of returning an empty one.
    host::world().reportShareFolder.clear();
    host::world().installFolder.clear();
    EXPECT_NE(statusOf([] { CannedMessages::sharedFolder(); }), 0);
}

}  // namespace
