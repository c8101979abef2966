#pragma once

#include "catalogue/jsonvalue.h"
#include "catalogue/membernameindex.h"

#include <string_view>

// Finds the members of one object by name through an index of its names, for a reader that
// asks one large object for many names: the tab builder asks `AppCategories` for every title
// of every tab, and a walk through all members for each title made that quadratic. Built over
// the object as it is; the object must not gain, lose or rename members while it is in use.
class MemberLookup {
public:
    // Anything but an object finds nothing.
    explicit MemberLookup(JsonRef object);

    // The value of the member `name` (the first, should two members share it), or nullptr.
    JsonRef get(std::string_view name) const;

private:
    JsonRef object_;
    MemberNameIndex names_;
};
