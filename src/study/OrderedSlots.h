// Results of items that run on several threads, handed over in the items' order: a ring of
// slots in which item i, once done, waits for a slower one before it. Item i uses slot
// i % capacity and may start only when every item more than capacity places before it has been
// handed over, so that memory stays flat however many items there are.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace kestramo {

template <class TSlot>
class TOrderedSlots {
public:
    // Every slot starts as a copy of prototype; out gets each item's slot in order, one call at
    // a time.
    TOrderedSlots(size_t capacity, const TSlot& prototype, std::function<void(size_t i, TSlot& slot)> out)
        : Slots(capacity, prototype), Ready(capacity, 0), Out(std::move(out))
    {
    }

    // Waits until item i has its slot; nullptr when the work is failing.
    TSlot* Wait(size_t i)
    {
        std::unique_lock<std::mutex> lock(Mutex);
        Room.wait(lock, [&] { return i < NextOut + Slots.size() || Failed; });
        return Failed ? nullptr : &Slots[i % Slots.size()];
    }
    // Item i is done: it and the done ones after it go out in order.
    void Done(size_t i)
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Ready[i % Slots.size()] = 1;
        while (Ready[NextOut % Slots.size()]) {
            const size_t slot = NextOut % Slots.size();
            Out(NextOut, Slots[slot]);
            Ready[slot] = 0;
            ++NextOut;
        }
        Room.notify_all();
    }
    // Wakes every waiting item, to end.
    void Fail()
    {
        std::lock_guard<std::mutex> lock(Mutex);
        Failed = true;
        Room.notify_all();
    }

private:
    std::vector<TSlot> Slots;
    std::vector<char> Ready;
    std::function<void(size_t i, TSlot& slot)> Out;
    size_t NextOut = 0;
    bool Failed = false;
    std::mutex Mutex;
    std::condition_variable Room;
};

}  // namespace kestramo
