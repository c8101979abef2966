#include "catalogue/marks.h"

#include "catalogue/appentry.h"

#include <utility>

MarkId::MarkId(const JsonRef& entry)
{
    if (JsonRef command = entry && entry->is_object() ? entry->get(appentry::COMMAND) : nullptr;
        command && command->is_string()) {
        command_ = std::move(command);
        return;
    }
    if (const std::optional<QString> id = appentry::id(entry))
        converted_ = id->toStdString();
}

SavedMarks::SavedMarks(const JsonRef& marks)
{
    if (!marks)
        return;
    if (!marks->is_object())
        throw JsonError("'checkboxes' is not a JSON object");
    by_id_.reserve(marks->members().size());
    for (const JsonValue::Member& member : marks->members()) {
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
}

void MarksWriter::add(const JsonRef& entry, bool checked)
{
    const MarkId id(entry);
    if (!id)
        return;
    const auto [place, is_new] = place_of_.emplace(*id, members_.size());
    if (is_new)
        members_.push_back(JsonValue::Member{*id, JsonValue::make_bool(checked)});
    else if (checked)
        members_[place->second].value = JsonValue::make_bool(true);
}

JsonRef MarksWriter::take()
{
    JsonRef marks = JsonValue::make_object();
    marks->members() = std::move(members_);
    return marks;
}
