/*
 * Maps member names to their positions in a members vector, using open addressing with linear
 * probing. A slot holds the position plus one, so zero marks an empty slot, and a 32-bit fold of
 * the hash that skips most string compares. The table has a power of two slots, at least 32, and
 * is rebuilt before it would pass half full, so every probe run ends at an empty slot.
 */
#include "catalogue/membernameindex.h"

#include <functional>

namespace {

std::size_t hash_of(std::string_view name)
{
    return std::hash<std::string_view>{}(name);
}

std::uint32_t short_hash(std::size_t hash)
{
    return static_cast<std::uint32_t>(hash >> 32) ^ static_cast<std::uint32_t>(hash);
}

} // namespace

std::optional<std::size_t> MemberNameIndex::find_or_add(const std::vector<JsonValue::Member>& members,
                                                       std::string_view name)
{
    if ((used_ + 1) * 2 > slots_.size())
        rebuild(members);
    if (const std::optional<std::size_t> place = find(members, name))
        return place;
    // On a miss the name is recorded at members.size(), and the caller must append it there.
    put(hash_of(name), members.size());
    ++used_;
    return std::nullopt;
}

std::optional<std::size_t> MemberNameIndex::find(const std::vector<JsonValue::Member>& members,
                                                std::string_view name) const
{
    if (slots_.empty())
        return std::nullopt;
    const std::size_t hash = hash_of(name);
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = slots_[at];
        if (slot.place_plus_one == 0)
            return std::nullopt;
        if (slot.hash == short_hash(hash) && members[slot.place_plus_one - 1].key == name)
            return slot.place_plus_one - 1;
    }
}

void MemberNameIndex::adopt(const std::vector<JsonValue::Member>& members)
{
    used_ = members.size();
    rebuild(members);
}

void MemberNameIndex::rebuild(const std::vector<JsonValue::Member>& members)
{
    std::size_t size = 32;
    // Doubles until twice the count plus one fits: 20 names need 42, which is more than 32, so the
    // table gets 64 slots.
    while ((used_ + 1) * 2 > size)
        size *= 2;
    slots_.assign(size, Slot{});
    for (std::size_t place = 0; place < used_; ++place)
        put(hash_of(members[place].key), place);
}

void MemberNameIndex::put(std::size_t hash, std::size_t place)
{
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = hash & mask;
    while (slots_[at].place_plus_one != 0)
        at = (at + 1) & mask;
    // A document of four billion members would be far larger than anything the program reads.
    slots_[at] = Slot{static_cast<std::uint32_t>(place + 1), short_hash(hash)};
}
