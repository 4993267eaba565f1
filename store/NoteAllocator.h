#pragma once

#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

// Allocates notes for std::allocate_shared, which puts a note and its reference counts in one
// object: a list of a million notes holds a million of them, and malloc would round each up and
// add its own header, some 16 bytes a note. Here they sit side by side in large blocks; a note
// that goes frees its place for the next one. The blocks stay for the rest of the run, as freed
// heap memory mostly does.
//
// Usage: NoteRef note = std::allocate_shared<Note>(NoteAllocator<Note>());
template <class T> class NoteAllocator {
public:
    using value_type = T;

    NoteAllocator() = default;
    template <class U> NoteAllocator(const NoteAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count != 1)
            return static_cast<T*>(::operator new(count * sizeof(T), std::align_val_t(alignof(T))));
        return static_cast<T*>(TheSlots().Take());
    }
    void deallocate(T* object, std::size_t count) noexcept {
        if (count != 1) {
            ::operator delete(object, std::align_val_t(alignof(T)));
            return;
        }
        TheSlots().Give(object);
    }

    template <class U> bool operator==(const NoteAllocator<U>&) const noexcept { return true; }
    template <class U> bool operator!=(const NoteAllocator<U>&) const noexcept { return false; }

private:
    // Places of sizeof(T) bytes, carved from blocks, the free ones chained through themselves.
    class Slots {
    public:
        void* Take() {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!free_) {
                if (used_ == PerBlock) {
                    blocks_.push_back(static_cast<Slot*>(
                        ::operator new(PerBlock * sizeof(Slot), std::align_val_t(alignof(Slot)))));
                    used_ = 0;
                }
                return &blocks_.back()[used_++];
            }
            Slot* slot = free_;
            free_ = slot->Next;
            return slot;
        }
        void Give(void* place) noexcept {
            std::lock_guard<std::mutex> lock(mutex_);
            Slot* slot = static_cast<Slot*>(place);
            slot->Next = free_;
            free_ = slot;
        }

    private:
        union Slot {
            Slot* Next;
            alignas(T) unsigned char Bytes[sizeof(T)];
        };
        static constexpr std::size_t PerBlock = 65536 / sizeof(Slot);

        std::mutex mutex_;
        std::vector<Slot*> blocks_;
        std::size_t used_ = PerBlock;
        Slot* free_ = nullptr;
    };

    // Never destroyed: notes may still go after the program's statics have.
    static Slots& TheSlots() {
        static auto* slots = new Slots();
        return *slots;
    }
};
