// Compact growable lists for result trees: one pointer in their owner, one block for the rest.
// Appending stays inline and the block doubles, so filling a large tree costs few allocations.
#pragma once

#include <cstdlib>
#include <new>
#include <type_traits>

template <class E>
class CompactList {
    static_assert(std::is_trivially_copyable<E>::value, "the block is moved with realloc");

public:
    CompactList() = default;
    ~CompactList() { std::free(mBlock); }
    CompactList(const CompactList&) = delete;
    CompactList& operator=(const CompactList&) = delete;

    int size() const { return mBlock ? mBlock->size : 0; }
    bool isEmpty() const { return size() == 0; }
    E at(int i) const { return mBlock->items[i]; }
    E first() const { return mBlock->items[0]; }
    void set(int i, E item) { mBlock->items[i] = item; }
    const E* begin() const { return mBlock ? mBlock->items : nullptr; }
    const E* end() const { return mBlock ? mBlock->items + mBlock->size : nullptr; }
    void append(E item) {
        if (!mBlock || mBlock->size == mBlock->capacity) grow();
        mBlock->items[mBlock->size++] = item;
    }

private:
    struct Block {
        int size;
        int capacity;
        E items[1];
    };
    void grow() {
        // Most nodes have one or two children: the first block holds two.
        const int capacity = mBlock ? mBlock->capacity * 2 : 2;
        void* block = std::realloc(mBlock, sizeof(Block) + sizeof(E) * size_t(capacity - 1));
        if (!block) throw std::bad_alloc();
        const bool fresh = !mBlock;
        mBlock = static_cast<Block*>(block);
        if (fresh) mBlock->size = 0;
        mBlock->capacity = capacity;
    }
    Block* mBlock = nullptr;
};

// The child nodes of a node.
template <class T>
using NodeList = CompactList<T*>;
