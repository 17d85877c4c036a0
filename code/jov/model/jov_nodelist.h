// Compact growable lists for result trees: one pointer in their owner, one block for the rest.
// Appending stays inline and the block doubles, so filling a large tree costs few allocations.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <type_traits>

// Whether giving back a list's spare room frees a block worth a reallocation (the allocator hands
// out memory in steps of 16 bytes).
inline bool worthSqueezing(int size, int capacity, size_t itemBytes) {
    return size < capacity && size_t(capacity - size) * itemBytes >= 32;
}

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
    void set(int i, E item) { mBlock->items[i] = item; }
    void append(E item) {
        if (!mBlock || mBlock->size == mBlock->capacity) grow();
        mBlock->items[mBlock->size++] = item;
    }
    // Gives back the room beyond the items (once a tree is loaded).
    void squeeze() {
        if (!mBlock || !worthSqueezing(mBlock->size, mBlock->capacity, sizeof(E))) return;
        if (mBlock->size == 0) {
            std::free(mBlock);
            mBlock = nullptr;
            return;
        }
        void* block = std::realloc(mBlock, sizeof(Block) + sizeof(E) * size_t(mBlock->size - 1));
        if (!block) return;  // the larger block stays
        mBlock = static_cast<Block*>(block);
        mBlock->capacity = mBlock->size;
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

// The child nodes of a node with the keys their parent finds them by. The keys sit together after
// the pointers, so a look-up reads one block instead of every child; a list of many children whose
// keys are not their positions also keeps an open-addressed table of positions.
template <class T>
class ChildList {
public:
    ChildList() = default;
    ~ChildList() {
        if (mBlock) std::free(mBlock->index);
        std::free(mBlock);
    }
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    int size() const { return mBlock ? mBlock->size : 0; }
    bool isEmpty() const { return size() == 0; }
    T* at(int i) const { return mBlock->items[i]; }
    int keyAt(int i) const { return keys()[i]; }
    T* const* begin() const { return mBlock ? mBlock->items : nullptr; }
    T* const* end() const { return mBlock ? mBlock->items + mBlock->size : nullptr; }

    void append(T* item, int key) {
        if (!mBlock || mBlock->size == mBlock->capacity) resize(mBlock ? mBlock->capacity * 2 : 2);
        const int position = mBlock->size++;
        mBlock->items[position] = item;
        keys()[position] = key;
        if (!mBlock->keyed && key == position) return;  // positional so far
        mBlock->keyed = true;
        if (mBlock->size > kScanned) index(position);
    }
    // The child recorded under key, or none.
    T* find(int key) const {
        if (!mBlock || key < 0) return nullptr;
        if (!mBlock->keyed) return key < mBlock->size ? mBlock->items[key] : nullptr;
        const int* k = keys();
        if (!mBlock->index) {
            for (int i = 0; i < mBlock->size; ++i)
                if (k[i] == key) return mBlock->items[i];
            return nullptr;
        }
        const Index* table = mBlock->index;
        const unsigned mask = unsigned(table->capacity - 1);
        for (unsigned slot = hashOf(key) & mask; table->positions[slot] != 0; slot = (slot + 1) & mask) {
            const int position = table->positions[slot] - 1;
            if (k[position] == key) return mBlock->items[position];
        }
        return nullptr;
    }
    // Gives back the room beyond the children (once a tree is loaded).
    void squeeze() {
        if (mBlock && worthSqueezing(mBlock->size, mBlock->capacity, sizeof(T*) + sizeof(int))) resize(mBlock->size);
    }

private:
    // Up to this many keyed children are found by a scan of the keys.
    static constexpr int kScanned = 8;
    struct Index {
        int capacity;
        int count;
        int positions[1];  // position + 1, 0 for free
    };
    struct Block {
        int size;
        int capacity;
        Index* index;
        bool keyed;  // some child's key is not its position
        T* items[1];  // capacity pointers, then capacity keys
    };
    static size_t bytesFor(int capacity) {
        return offsetof(Block, items) + sizeof(T*) * size_t(capacity) + sizeof(int) * size_t(capacity);
    }
    static unsigned hashOf(int key) { return unsigned(key) * 2654435761u; }
    int* keys() const { return reinterpret_cast<int*>(mBlock->items + mBlock->capacity); }

    void resize(int capacity) {
        if (capacity < 1) capacity = 1;
        const int oldCapacity = mBlock ? mBlock->capacity : 0;
        const int size = this->size();
        if (capacity < oldCapacity) {
            // Keys move down first, while the block still holds them.
            std::memmove(mBlock->items + capacity, keys(), sizeof(int) * size_t(size));
        }
        void* block = std::realloc(mBlock, bytesFor(capacity));
        if (!block) {
            if (capacity < oldCapacity) std::memmove(keys(), mBlock->items + capacity, sizeof(int) * size_t(size));
            throw std::bad_alloc();
        }
        const bool fresh = !mBlock;
        mBlock = static_cast<Block*>(block);
        if (fresh) {
            mBlock->size = 0;
            mBlock->index = nullptr;
            mBlock->keyed = false;
        } else if (capacity > oldCapacity) {
            std::memmove(mBlock->items + capacity, mBlock->items + oldCapacity, sizeof(int) * size_t(size));
        }
        mBlock->capacity = capacity;
    }
    // Records position in the table, which grows (and is filled again) at half load.
    void index(int position) {
        Index* table = mBlock->index;
        if (!table || (table->count + 1) * 2 > table->capacity) {
            int capacity = 16;
            while (capacity < mBlock->size * 4) capacity *= 2;
            auto* fresh =
                static_cast<Index*>(std::calloc(1, offsetof(Index, positions) + sizeof(int) * size_t(capacity)));
            if (!fresh) throw std::bad_alloc();
            fresh->capacity = capacity;
            std::free(table);
            mBlock->index = fresh;
            for (int i = 0; i < mBlock->size; ++i) place(i);
            return;
        }
        place(position);
    }
    void place(int position) {
        Index* table = mBlock->index;
        const unsigned mask = unsigned(table->capacity - 1);
        unsigned slot = hashOf(keys()[position]) & mask;
        while (table->positions[slot] != 0) slot = (slot + 1) & mask;
        table->positions[slot] = position + 1;
        ++table->count;
    }
    Block* mBlock = nullptr;
};

// The positions of a leaf's measurement rows. Most leaves list one or two: those are held in the
// word itself (low bit set, bit 1 for a second value, 31 bits each), more in a block.
class RowList {
public:
    RowList() = default;
    ~RowList() {
        if (!isInline()) std::free(block());
    }
    RowList(const RowList&) = delete;
    RowList& operator=(const RowList&) = delete;

    int size() const {
        if (mWord == 0) return 0;
        if (isInline()) return (mWord & 2) ? 2 : 1;
        return block()->size;
    }
    bool isEmpty() const { return mWord == 0; }
    int at(int i) const {
        if (isInline()) return int((mWord >> (i == 0 ? 2 : 33)) & kValueMask);
        return block()->items[i];
    }
    void append(int value) {
        const std::uint64_t v = std::uint64_t(value) & kValueMask;
        if (value >= 0 && std::uint64_t(value) == v) {
            if (mWord == 0) {
                mWord = (v << 2) | 1;
                return;
            }
            if (isInline() && !(mWord & 2)) {
                mWord |= (v << 33) | 2;
                return;
            }
        }
        if (mWord == 0 || isInline()) spill();
        Block* b = block();
        if (b->size == b->capacity) {
            b = grow(b, b->capacity * 2);
            mWord = reinterpret_cast<std::uint64_t>(b);
        }
        b->items[b->size++] = value;
    }
    // Gives back the room beyond the values (once a tree is loaded).
    void squeeze() {
        if (mWord == 0 || isInline()) return;
        Block* b = block();
        if (b->size > 2 && !worthSqueezing(b->size, b->capacity, sizeof(int))) return;
        if (b->size <= 2) {
            const int n = b->size;
            const int first = n > 0 ? b->items[0] : 0;
            const int second = n > 1 ? b->items[1] : 0;
            std::free(b);
            mWord = 0;
            if (n > 0) append(first);
            if (n > 1) append(second);
            return;
        }
        if (Block* smaller = static_cast<Block*>(std::realloc(b, sizeof(Block) + sizeof(int) * size_t(b->size - 1)))) {
            smaller->capacity = smaller->size;
            mWord = reinterpret_cast<std::uint64_t>(smaller);
        }
    }

private:
    static constexpr std::uint64_t kValueMask = 0x7fffffffull;
    struct Block {
        int size;
        int capacity;
        int items[1];
    };
    bool isInline() const { return (mWord & 1) != 0; }
    // The word holds either values or a block's address; only the latter is read back as one.
    Block* block() const { return reinterpret_cast<Block*>(mWord); }  // NOLINT(performance-no-int-to-ptr)
    static Block* grow(Block* old, int capacity) {
        void* b = std::realloc(old, sizeof(Block) + sizeof(int) * size_t(capacity - 1));
        if (!b) throw std::bad_alloc();
        auto* block = static_cast<Block*>(b);
        block->capacity = capacity;
        return block;
    }
    // Moves the inline values (if any) into a block of four.
    void spill() {
        const int n = size();
        const int first = n > 0 ? at(0) : 0;
        const int second = n > 1 ? at(1) : 0;
        Block* b = grow(nullptr, 4);
        b->size = n;
        if (n > 0) b->items[0] = first;
        if (n > 1) b->items[1] = second;
        mWord = reinterpret_cast<std::uint64_t>(b);
    }
    std::uint64_t mWord = 0;
};
