#pragma once

#include "catalogue/jsonvalue.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The marks of settings.json ("checkboxes"): one member per winget id, its value whether
// the rows of that id are ticked.

// The id under which an entry's mark is stored: its `command`. An entry that is not an
// object, or has no `command` (or a null one), has none. An id that is a JSON text (the usual
// case) is read where it stands, with no copy; anything else reads as its JSON text.
class MarkId {
public:
    explicit MarkId(const JsonRef& entry);

    explicit operator bool() const { return command_ || converted_; }
    const std::string& operator*() const { return command_ ? command_->as_utf8() : *converted_; }

private:
    JsonRef command_; // keeps the text alive
    std::optional<std::string> converted_;
};

// The saved marks by id, each found with one lookup.
class SavedMarks {
public:
    // `marks`: the document's marks member, nullptr when the document has none. Throws
    // JsonError when it is there but not an object.
    explicit SavedMarks(const JsonRef& marks);

    // The saved state of the entry's id. Nothing when the entry has no id, the id is not
    // saved, or it is saved as something other than a truth value (the program writes only
    // those).
    std::optional<bool> of(const JsonRef& entry) const;

private:
    std::unordered_map<std::string, std::optional<bool>> by_id_;
};

// The marks member written from the boxes in their order. One member per id, at the place
// of its first box, ticked when any box of the id is ticked: whichever row of an app shown in
// several categories the user ticked, the tick comes back. A box whose entry has no id is
// left out.
class MarksWriter {
public:
    explicit MarksWriter(std::size_t boxes = 0);
    void add(const JsonRef& entry, bool checked);
    JsonRef take(); // the object, once

private:
    std::vector<JsonValue::Member> members_;
    std::unordered_map<std::string, std::size_t> place_of_;
};
