/*
 * Builds a MemberNameIndex once over one object's members, then answers each name with a hash
 * lookup instead of a walk through the members.
 */
#include "catalogue/memberlookup.h"

#include <utility>

MemberLookup::MemberLookup(JsonRef object)
    : object_(object && object->is_object() ? std::move(object) : nullptr)
{
    if (object_)
        names_.adopt(object_->members());
}

JsonRef MemberLookup::get(std::string_view name) const
{
    if (!object_)
        return nullptr;
    const std::vector<JsonValue::Member>& members = object_->members();
    const std::optional<std::size_t> place = names_.find(members, name);
    return place ? members[*place].value : nullptr;
}
