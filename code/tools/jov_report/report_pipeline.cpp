#include "report_pipeline.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

// A batch is handed over when it holds this many findings or this much text (pictures are large).
constexpr size_t kBatchEntries = 256;
constexpr qint64 kBatchChars = 1 << 20;
// Batches waiting for the writer: enough to ride out an uneven pace, few enough to keep memory flat.
constexpr size_t kQueuedBatches = 4;

// The header or a finding as the reader handed it on. Levels and header items are copies that
// share the reader's data until it changes them (copy on write), so what waits here stays as it
// was read.
struct Entry {
    bool isHeader = false;
    QVector<HeaderItem> header;
    ReportAttrs own;
    QVector<ReportAttrs> levels;  // innermost last
};
using Batch = std::vector<Entry>;

// The batches on their way from the reader to the writer, and back. Memory goes back to the thread
// that took it: the writer returns what it has written and the reader frees it, one finding for
// each finding it reads. A free on the writer's thread would wait for the reader's heap, and
// freeing a whole batch at once would overflow the heap's quick caches; one for one, each finding
// reuses the blocks of one written before.
class BatchQueue {
public:
    // Waits for room; false once the writer has stopped.
    bool push(Batch&& batch) {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mStopped || mBatches.size() < kQueuedBatches; });
        if (mStopped) return false;
        mBatches.push_back(std::move(batch));
        mChanged.notify_all();
        return true;
    }

    // The reader is done: the writer takes what is left, then stops.
    void close() {
        std::lock_guard<std::mutex> lock(mMutex);
        mClosed = true;
        mChanged.notify_all();
    }

    // Waits for a batch; false when the reader is done and nothing is left.
    bool pop(Batch* batch) {
        std::unique_lock<std::mutex> lock(mMutex);
        mChanged.wait(lock, [&] { return mClosed || !mBatches.empty(); });
        if (mBatches.empty()) return false;
        *batch = std::move(mBatches.front());
        mBatches.pop_front();
        mChanged.notify_all();
        return true;
    }

    // The writer is done with a batch: the reader frees it.
    void giveBack(Batch&& batch) {
        std::lock_guard<std::mutex> lock(mMutex);
        mSpent.push_back(std::move(batch));
    }

    // A batch the writer is done with, if there is one.
    bool takeSpent(Batch* batch) {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mSpent.empty()) return false;
        *batch = std::move(mSpent.front());
        mSpent.pop_front();
        return true;
    }

    // The writer gives up: the reader's next hand-over fails, and nothing waits any more.
    void stop() {
        std::lock_guard<std::mutex> lock(mMutex);
        mStopped = true;
        mBatches.clear();
        mChanged.notify_all();
    }

private:
    std::mutex mMutex;
    std::condition_variable mChanged;
    std::deque<Batch> mBatches;
    std::deque<Batch> mSpent;
    bool mClosed = false;
    bool mStopped = false;
};

// The reader's sink on its own thread: collects what it is given into batches for the queue.
class QueueingSink : public ReportSink {
public:
    explicit QueueingSink(BatchQueue* queue) : mQueue(queue) { mBatch.reserve(kBatchEntries); }

    bool header(const QVector<HeaderItem>& items, QString* error) override {
        Entry entry;
        entry.isHeader = true;
        entry.header = items;
        return add(std::move(entry), 0, error);
    }

    bool finding(const Finding& finding, QString* error) override {
        Entry entry;
        entry.own = finding.own();
        entry.levels.reserve(static_cast<int>(finding.levels().size()));
        for (const ReportAttrs* level : finding.levels()) entry.levels.append(*level);
        qint64 chars = 0;
        for (const ReportAttr& attr : entry.own) chars += attr.value.size();
        return add(std::move(entry), chars, error);
    }

    // Hands over what is collected.
    bool flush(QString* error) {
        if (mBatch.empty()) return true;
        mChars = 0;
        if (!mQueue->push(std::move(mBatch))) {
            *error = QStringLiteral("the workbook stopped the reading");  // its own error is the one given
            return false;
        }
        mBatch = Batch();
        mBatch.reserve(kBatchEntries);
        return true;
    }

private:
    bool add(Entry&& entry, qint64 chars, QString* error) {
        if (mFreed == mSpent.size()) {
            mSpent.clear();
            mFreed = 0;
            mQueue->takeSpent(&mSpent);
        }
        if (mFreed < mSpent.size()) mSpent[mFreed++] = Entry();
        mBatch.push_back(std::move(entry));
        mChars += chars;
        return mBatch.size() < kBatchEntries && mChars < kBatchChars ? true : flush(error);
    }

    BatchQueue* mQueue;
    Batch mBatch;
    qint64 mChars = 0;
    Batch mSpent;  // written by the writer, freed one entry at a time
    size_t mFreed = 0;
};

// Hands the batches to the sink in order; false with the sink's error.
bool writeBatches(BatchQueue* queue, ReportSink* sink, QString* error) {
    Batch batch;
    std::vector<const ReportAttrs*> levels;
    while (queue->pop(&batch)) {
        for (const Entry& entry : batch) {
            if (entry.isHeader) {
                if (!sink->header(entry.header, error)) return false;
                continue;
            }
            levels.clear();
            for (const ReportAttrs& level : entry.levels) levels.push_back(&level);
            if (!sink->finding(Finding(entry.own, levels), error)) return false;
        }
        queue->giveBack(std::move(batch));
        batch = Batch();
    }
    return true;
}

}  // namespace

bool readReportAhead(QIODevice* device, ReportSink* sink, QString* error) {
    BatchQueue queue;
    bool readOk = false;
    QString readError;
    std::thread reader;
    try {
        reader = std::thread([&] {
            QueueingSink queueing(&queue);
            readOk = readReport(device, &queueing, &readError);
            // What came before a fault is written all the same, as it is when read on one thread.
            QString flushError;
            if (!queueing.flush(&flushError) && readOk) {
                readOk = false;
                readError = flushError;
            }
            queue.close();
        });
    } catch (const std::system_error&) {
        return readReport(device, sink, error);
    }
    // Stopped and joined on every way out, an exception too: the reader never outlives its queue.
    struct Join {
        BatchQueue& queue;
        std::thread& thread;
        ~Join() {
            queue.stop();
            thread.join();
        }
    };
    bool written = false;
    {
        const Join join{queue, reader};
        written = writeBatches(&queue, sink, error);
    }
    if (!written) return false;
    if (!readOk) *error = readError;
    return readOk;
}
