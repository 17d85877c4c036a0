// A compact growable list of node pointers: one pointer in its owner, one block for the rest.
// Appending stays inline and the block doubles, so filling a large tree costs few allocations.
#pragma once

#include <cstdlib>
#include <new>

template <class T>
class NodeList {
public:
    NodeList() = default;
    ~NodeList() { std::free(mBlock); }
    NodeList(const NodeList&) = delete;
    NodeList& operator=(const NodeList&) = delete;

    int size() const { return mBlock ? mBlock->size : 0; }
    bool isEmpty() const { return size() == 0; }
    T* at(int i) const { return mBlock->items[i]; }
    T* first() const { return mBlock->items[0]; }
    T* const* begin() const { return mBlock ? mBlock->items : nullptr; }
    T* const* end() const { return mBlock ? mBlock->items + mBlock->size : nullptr; }
    void append(T* item) {
        if (!mBlock || mBlock->size == mBlock->capacity) grow();
        mBlock->items[mBlock->size++] = item;
    }

private:
    struct Block {
        int size;
        int capacity;
        T* items[1];
    };
    void grow() {
        // Most nodes have one or two children: the first block holds two.
        const int capacity = mBlock ? mBlock->capacity * 2 : 2;
        void* block = std::realloc(mBlock, sizeof(Block) + sizeof(T*) * size_t(capacity - 1));
        if (!block) throw std::bad_alloc();
        const bool fresh = !mBlock;
        mBlock = static_cast<Block*>(block);
        if (fresh) mBlock->size = 0;
        mBlock->capacity = capacity;
    }
    Block* mBlock = nullptr;
};
