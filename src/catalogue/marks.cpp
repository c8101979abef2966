/*
 * Maps entries to saved tick states and back. MarkId names an entry by its command text, read in
 * place, or else by appentry::id's text. SavedMarks indexes a loaded marks object by those names,
 * and MarksWriter builds a new one from the boxes in order.
 */
#include "catalogue/marks.h"

#include "catalogue/appentry.h"

#include <utility>

MarkId::MarkId(const JsonRef& entry)
{
    const JsonRef* command = entry ? entry->find(appentry::COMMAND) : nullptr;
    if (command && *command && (*command)->is_string()) {
        text_ = &(*command)->as_utf8();
        return;
    }
    if (const std::optional<QString> id = appentry::id(entry))
        converted_ = id->toStdString();
}

SavedMarks::SavedMarks(const JsonRef& marks)
    : marks_(marks)
{
    if (!marks)
        return;
    if (!marks->is_object())
        throw JsonError("'checkboxes' is not a JSON object");
    by_id_.reserve(marks->members().size());
    for (const JsonValue::Member& member : marks->members()) {
        // A non-boolean value is stored as an empty state, so of() reports nothing for it. emplace
        // keeps the first of two equal names.
        const std::optional<bool> state =
            member.value->is_bool() ? std::optional<bool>(member.value->as_bool()) : std::nullopt;
        by_id_.emplace(member.key, state);
    }
}

std::optional<bool> SavedMarks::of(const JsonRef& entry) const
{
    const MarkId id(entry);
    if (!id)
        return std::nullopt;
    const auto state = by_id_.find(*id);
    return state != by_id_.end() ? state->second : std::nullopt;
}

MarksWriter::MarksWriter(std::size_t boxes)
{
    place_of_.reserve(boxes);
    members_.reserve(boxes);
}

void MarksWriter::add(const JsonRef& entry, bool checked)
{
    const MarkId id(entry);
    if (!id)
        return;
    if (const auto place = place_of_.find(*id); place != place_of_.end()) {
        // A later box can only raise the mark: false then true gives true at the first box's
        // place.
        if (checked)
            members_[place->second].value = JsonValue::make_bool(true);
        return;
    }
    // A converted id is copied into the deque, whose elements stay in place on emplace_back, so
    // the view stays valid.
    const std::string_view key = id.is_own_text() ? std::string_view(*id) : converted_.emplace_back(*id);
    place_of_.emplace(key, members_.size());
    members_.push_back(JsonValue::Member{*id, JsonValue::make_bool(checked)});
}

JsonRef MarksWriter::take()
{
    JsonRef marks = JsonValue::make_object();
    marks->members() = std::move(members_);
    return marks;
}
