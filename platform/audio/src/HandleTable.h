// Maps 32-bit handles to shared objects. A handle carries its slot and the
// slot's generation, so a freed (or never issued) handle finds nothing even
// after its slot has been reused.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tla {

template <typename T>
class HandleTable {
public:
    static constexpr std::uint32_t kSlotBits = 16;
    static constexpr std::uint32_t kSlotMask = (1u << kSlotBits) - 1;

    // 0 when the table is full.
    std::uint32_t add(std::shared_ptr<T> object)
    {
        std::lock_guard lock(m_mutex);
        std::size_t slot = 0;
        while (slot < m_slots.size() && m_slots[slot].object)
            ++slot;
        if (slot == m_slots.size()) {
            if (slot >= kSlotMask)
                return 0;
            m_slots.push_back({});
        }
        m_slots[slot].object = std::move(object);
        return (std::uint32_t(m_slots[slot].generation) << kSlotBits) | std::uint32_t(slot + 1);
    }

    std::shared_ptr<T> find(std::uint32_t handle) const
    {
        std::lock_guard lock(m_mutex);
        const Slot* slot = slotOf(handle);
        return slot ? slot->object : nullptr;
    }

    // Takes the object out; its handle is dead from now on.
    std::shared_ptr<T> remove(std::uint32_t handle)
    {
        std::lock_guard lock(m_mutex);
        Slot* slot = const_cast<Slot*>(slotOf(handle));
        if (!slot)
            return nullptr;
        return retire(*slot);
    }

    std::vector<std::shared_ptr<T>> removeAll()
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::shared_ptr<T>> all;
        for (Slot& slot : m_slots) {
            if (slot.object)
                all.push_back(retire(slot));
        }
        return all;
    }

    std::vector<std::shared_ptr<T>> all() const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::shared_ptr<T>> objects;
        for (const Slot& slot : m_slots)
            if (slot.object)
                objects.push_back(slot.object);
        return objects;
    }

private:
    struct Slot {
        std::uint16_t generation = 1;
        std::shared_ptr<T> object;
    };

    // Empties the slot; its next handle gets a new generation, never 0.
    static std::shared_ptr<T> retire(Slot& slot)
    {
        slot.generation = slot.generation == 0xFFFF ? 1 : slot.generation + 1;
        return std::move(slot.object);
    }

    const Slot* slotOf(std::uint32_t handle) const
    {
        std::uint32_t index = handle & kSlotMask;
        if (index == 0 || index > m_slots.size())
            return nullptr;
        const Slot& slot = m_slots[index - 1];
        if (!slot.object || slot.generation != (handle >> kSlotBits))
            return nullptr;
        return &slot;
    }

    mutable std::mutex m_mutex;
    std::vector<Slot> m_slots;
};

} // namespace tla
