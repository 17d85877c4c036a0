// Fixed-size blocks for the many small objects of result trees (nodes, measurement payloads):
// no allocator call per object, no per-block header. The result model lives on the GUI thread,
// so the pool is not locked. Its chunks go back to the system when its last block is released.
#pragma once

#include <cstddef>
#include <new>
#include <vector>

namespace jov {

class BlockPool {
public:
    explicit BlockPool(size_t blockSize) : mBlockSize(roundUp(blockSize)) {}
    ~BlockPool() { releaseChunks(); }
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    void* allocate() {
        ++mLive;
        if (mFree) {
            FreeBlock* block = mFree;
            mFree = block->next;
            return block;
        }
        // Fresh blocks are handed out in order: a chunk's pages are touched as they are used.
        if (mNext == mEnd) grow();
        void* block = mNext;
        mNext += mBlockSize;
        return block;
    }
    void release(void* p) {
        if (!p) return;
        auto* block = static_cast<FreeBlock*>(p);
        block->next = mFree;
        mFree = block;
        if (--mLive == 0) releaseChunks();
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static constexpr size_t kBlocksPerChunk = 4096;
    static size_t roundUp(size_t size) {
        const size_t bytes = size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size;
        return (bytes + 7) / 8 * 8;
    }
    void grow() {
        char* chunk = static_cast<char*>(::operator new(mBlockSize* kBlocksPerChunk));
        mChunks.push_back(chunk);
        mNext = chunk;
        mEnd = chunk + mBlockSize * kBlocksPerChunk;
    }
    void releaseChunks() {
        for (char* chunk : mChunks) ::operator delete(chunk);
        mChunks.clear();
        mFree = nullptr;
        mNext = mEnd = nullptr;
    }

    size_t mBlockSize;
    FreeBlock* mFree = nullptr;  // released blocks
    char* mNext = nullptr;  // the newest chunk's blocks not handed out yet
    char* mEnd = nullptr;
    size_t mLive = 0;
    std::vector<char*> mChunks;
};

}  // namespace jov

#if defined(__SANITIZE_ADDRESS__)
#define JOV_POOL_BLOCKS 0  // the sanitizer watches every object on its own
#else
#define JOV_POOL_BLOCKS 1
#endif

// Gives Class (exactly, not its subclasses) blocks from a pool of its own.
#define JOV_POOLED(Class)                                                                           \
public:                                                                                             \
    static void* operator new(size_t size) {                                                        \
        return JOV_POOL_BLOCKS && size == sizeof(Class) ? pool().allocate() : ::operator new(size); \
    }                                                                                               \
    static void operator delete(void* p, size_t size) {                                             \
        if (JOV_POOL_BLOCKS && size == sizeof(Class))                                               \
            pool().release(p);                                                                      \
        else                                                                                        \
            ::operator delete(p);                                                                   \
    }                                                                                               \
                                                                                                    \
private:                                                                                            \
    /* never destroyed: blocks may outlive static destruction */                                    \
    static ::jov::BlockPool& pool() {                                                               \
        static ::jov::BlockPool* blocks = new ::jov::BlockPool(sizeof(Class));                      \
        return *blocks;                                                                             \
    }
