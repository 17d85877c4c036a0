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
// keys are not their positions also keeps an open-addressed table of (key, position), hung from
// the end of the block.
template <class T>
class ChildList {
public:
    ChildList() = default;
    ~ChildList() {
        if (mBlock) std::free(index());
        std::free(mBlock);
    }
    ChildList(const ChildList&) = delete;
    ChildList& operator=(const ChildList&) = delete;

    int size() const { return mBlock ? mBlock->size : 0; }
    bool isEmpty() const { return size() == 0; }
    T* at(int i) const { return items()[i]; }
    int keyAt(int i) const { return keys()[i]; }
    T* const* begin() const { return mBlock ? items() : nullptr; }
    T* const* end() const { return mBlock ? items() + mBlock->size : nullptr; }

    void append(T* item, int key) {
        if (!mBlock || mBlock->size == capacity()) resize(mBlock ? capacity() * 2 : 2);
        const int position = mBlock->size++;
        items()[position] = item;
        keys()[position] = key;
        if (!keyed() && key == position) return;  // positional so far
        mBlock->capacityAndKeyed |= kKeyedBit;
        if (mBlock->size > kScanned) addToIndex(position);
    }
    // The child recorded under key, or none.
    T* find(int key) const {
        if (!mBlock || key < 0) return nullptr;
        if (!keyed()) return key < mBlock->size ? items()[key] : nullptr;
        const Index* table = index();
        if (!table) {
            const int* k = keys();
            for (int i = 0; i < mBlock->size; ++i)
                if (k[i] == key) return items()[i];
            return nullptr;
        }
        const unsigned mask = unsigned(table->capacity - 1);
        for (unsigned slot = hashOf(key) & mask; table->cells[slot].position != 0; slot = (slot + 1) & mask)
            if (table->cells[slot].key == key) return items()[table->cells[slot].position - 1];
        return nullptr;
    }
    // Gives back the room beyond the children (once a tree is loaded).
    void squeeze() {
        if (mBlock && worthSqueezing(mBlock->size, capacity(), sizeof(T*) + sizeof(int))) resize(mBlock->size);
    }

private:
    // Up to this many keyed children are found by a scan of the keys.
    static constexpr int kScanned = 8;
    static constexpr unsigned kKeyedBit = 0x80000000u;
    struct Cell {
        int key;
        int position;  // position + 1, 0 for free
    };
    struct Index {
        int capacity;
        int count;
        Cell cells[1];
    };
    // Capacity pointers, then capacity keys, then (for a capacity beyond kScanned) the table.
    struct Block {
        int size;
        unsigned capacityAndKeyed;  // top bit: some child's key is not its position
    };
    static size_t keysOffset(int capacity) { return sizeof(Block) + sizeof(T*) * size_t(capacity); }
    // The table's address is kept as raw bytes at the end of the block.
    static constexpr size_t kPointerBytes = sizeof(void*);
    static size_t indexOffset(int capacity) {
        const size_t end = keysOffset(capacity) + sizeof(int) * size_t(capacity);
        return (end + kPointerBytes - 1) / kPointerBytes * kPointerBytes;
    }
    static size_t bytesFor(int capacity) {
        return capacity > kScanned ? indexOffset(capacity) + kPointerBytes
                                   : keysOffset(capacity) + sizeof(int) * size_t(capacity);
    }
    static unsigned hashOf(int key) { return unsigned(key) * 2654435761u; }
    char* bytes() const { return reinterpret_cast<char*>(mBlock); }
    int capacity() const { return int(mBlock->capacityAndKeyed & ~kKeyedBit); }
    bool keyed() const { return (mBlock->capacityAndKeyed & kKeyedBit) != 0; }
    T** items() const { return reinterpret_cast<T**>(bytes() + sizeof(Block)); }
    int* keys() const { return reinterpret_cast<int*>(bytes() + keysOffset(capacity())); }
    Index* index() const {
        if (capacity() <= kScanned) return nullptr;
        Index* table = nullptr;
        std::memcpy(&table, bytes() + indexOffset(capacity()), kPointerBytes);
        return table;
    }
    void setIndex(Index* table) { std::memcpy(bytes() + indexOffset(capacity()), &table, kPointerBytes); }

    void resize(int newCapacity) {
        if (newCapacity < 1) newCapacity = 1;
        const int oldCapacity = mBlock ? capacity() : 0;
        const int size = this->size();
        const bool wasKeyed = mBlock && keyed();
        Index* table = mBlock ? index() : nullptr;
        if (newCapacity < oldCapacity) {
            // Keys move down first, while the block still holds them.
            std::memmove(bytes() + keysOffset(newCapacity), keys(), sizeof(int) * size_t(size));
        }
        void* block = std::realloc(mBlock, bytesFor(newCapacity));
        if (!block) {
            if (newCapacity < oldCapacity)
                std::memmove(keys(), bytes() + keysOffset(newCapacity), sizeof(int) * size_t(size));
            throw std::bad_alloc();
        }
        mBlock = static_cast<Block*>(block);
        if (oldCapacity == 0) {
            mBlock->size = 0;
        } else if (newCapacity > oldCapacity) {
            std::memmove(bytes() + keysOffset(newCapacity), bytes() + keysOffset(oldCapacity),
                         sizeof(int) * size_t(size));
        }
        mBlock->capacityAndKeyed = unsigned(newCapacity) | (wasKeyed ? kKeyedBit : 0u);
        if (newCapacity > kScanned) {
            setIndex(table);
        } else {
            std::free(table);  // a few children are found by a scan
        }
    }
    // Records position in the table, which grows (and is filled again) at three quarters load.
    void addToIndex(int position) {
        Index* table = index();
        if (!table || (table->count + 1) * 4 > table->capacity * 3) {
            int tableCapacity = 16;
            while (tableCapacity < mBlock->size * 2) tableCapacity *= 2;
            auto* fresh =
                static_cast<Index*>(std::calloc(1, offsetof(Index, cells) + sizeof(Cell) * size_t(tableCapacity)));
            if (!fresh) throw std::bad_alloc();
            fresh->capacity = tableCapacity;
            std::free(table);
            setIndex(fresh);
            for (int i = 0; i < mBlock->size; ++i) place(fresh, i);
            return;
        }
        place(table, position);
    }
    void place(Index* table, int position) {
        const unsigned mask = unsigned(table->capacity - 1);
        const int key = keys()[position];
        unsigned slot = hashOf(key) & mask;
        while (table->cells[slot].position != 0) slot = (slot + 1) & mask;
        table->cells[slot] = Cell{key, position + 1};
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
