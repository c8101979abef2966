#pragma once

#include "catalogue/jsonvalue.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// The marks of settings.json ("checkboxes"): one member per winget id, its value whether
// the rows of that id are ticked.

// The id under which an entry's mark is stored: its `command`. An entry that is not an
// object, or has no `command` (or a null one), has none. An id that is a JSON text (the usual
// case) is read where it stands, with no copy; anything else reads as its JSON text. The
// entry must outlive the MarkId.
class MarkId {
public:
    explicit MarkId(const JsonRef& entry);

    explicit operator bool() const { return text_ || converted_; }
    const std::string& operator*() const { return text_ ? *text_ : *converted_; }
    bool is_own_text() const { return text_ != nullptr; } // lives as long as the entry

private:
    const std::string* text_ = nullptr; // the entry's own text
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
    JsonRef marks_; // holds the ids that by_id_ refers to; not changed while read
    std::unordered_map<std::string_view, std::optional<bool>> by_id_;
};

// The marks member written from the boxes in their order. One member per id, at the place
// of its first box, ticked when any box of the id is ticked: whichever row of an app shown in
// several categories the user ticked, the tick comes back. A box whose entry has no id is
// left out. The entries must outlive the writer.
class MarksWriter {
public:
    explicit MarksWriter(std::size_t boxes = 0);
    void add(const JsonRef& entry, bool checked);
    JsonRef take(); // the object, once

private:
    std::vector<JsonValue::Member> members_;
    std::unordered_map<std::string_view, std::size_t> place_of_; // ids of the entries or of converted_
    std::deque<std::string> converted_;                          // ids that are no text, as text
};
