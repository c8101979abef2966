#pragma once

#include "catalogue/jsonvalue.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Where each member name of one object stands, so that a name is found at once and not by a
// walk through every member: while the object is read (a name that occurs again), and for a
// reader that asks one large object for many names (MemberLookup). It keeps places only; the
// names are those of the object's own members.
class MemberNameIndex {
public:
    // The place of `name` among `members` when an earlier member has it. Otherwise nullopt,
    // and the name is taken to stand next, at members.size(): the caller appends it.
    // `members` must hold every member registered so far, in their places.
    std::optional<std::size_t> find_or_add(const std::vector<JsonValue::Member>& members, std::string_view name);

    // Registers the members read before the index was wanted; their names are all different.
    // (Of two members of one name, find() gives the first.)
    void adopt(const std::vector<JsonValue::Member>& members);

    // The place of `name` among `members`, the members registered, or nullopt.
    std::optional<std::size_t> find(const std::vector<JsonValue::Member>& members, std::string_view name) const;

    bool empty() const { return used_ == 0; }

private:
    struct Slot {
        std::uint32_t place_plus_one = 0; // 0: empty
        std::uint32_t hash = 0;           // part of the name's hash, to skip most comparisons
    };

    void rebuild(const std::vector<JsonValue::Member>& members);
    void put(std::size_t hash, std::size_t place);

    std::vector<Slot> slots_; // open addressing, a power of two, at most half full
    std::size_t used_ = 0;
};
