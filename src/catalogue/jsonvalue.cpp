/*
 * Builds and reads the nodes of a document tree. Each factory fills only the fields of its type. A
 * number keeps a double, the text the writer emits, and an exact integer when one fits. Typed
 * accessors throw JsonError on a wrong type, while name lookups return nullptr, so the record
 * helpers can fall back to a default. Lookups through find walk the members in order and add to a
 * per-thread count that members_walked reports.
 */
#include "catalogue/jsonvalue.h"

#include "catalogue/jsonwriter.h"

#include <algorithm>
#include <cmath>

namespace {

// Per thread: a plain add on the lookup path, and no line of memory shared with the icon jobs.
thread_local std::uint64_t walked_members = 0;

// Gives the user a message such as "JSON value is not a number".
[[noreturn]] void wrong_type(const char* wanted)
{
    throw JsonError(std::string("JSON value is not ") + wanted);
}

} // namespace

JsonRef JsonValue::make_null()
{
    return JsonRef(new JsonValue(Type::Null));
}

JsonRef JsonValue::make_bool(bool value)
{
    JsonRef node(new JsonValue(Type::Bool));
    node->bool_ = value;
    return node;
}

JsonRef JsonValue::make_integer(std::int64_t value)
{
    JsonRef node(new JsonValue(Type::Number));
    node->number_is_integer_ = true;
    node->integer_ = value;
    node->number_ = static_cast<double>(value);
    // The decimal text is what the writer emits, so -5 is written back as "-5".
    node->text_ = std::to_string(value);
    return node;
}

JsonRef JsonValue::make_unsigned(std::uint64_t value)
{
    JsonRef node(new JsonValue(Type::Number));
    // A value above INT64_MAX keeps its exact text and a rounded double but is not flagged as an
    // integer, so as_integer takes the double path for it.
    node->number_is_integer_ = value <= static_cast<std::uint64_t>(INT64_MAX);
    node->integer_ = static_cast<std::int64_t>(value);
    node->number_ = static_cast<double>(value);
    node->text_ = std::to_string(value);
    return node;
}

JsonRef JsonValue::make_number(double value, std::string text)
{
    JsonRef node(new JsonValue(Type::Number));
    // number_is_integer_ stays false, so as_integer truncates. The text is written back as it
    // stood, so "1.50" does not become "1.5".
    node->number_ = value;
    node->text_ = std::move(text);
    return node;
}

JsonRef JsonValue::make_string(std::string utf8)
{
    JsonRef node(new JsonValue(Type::String));
    node->text_ = std::move(utf8);
    return node;
}

JsonRef JsonValue::make_string(const QString& text)
{
    return make_string(text.toStdString());
}

JsonRef JsonValue::make_array()
{
    return JsonRef(new JsonValue(Type::Array));
}

JsonRef JsonValue::make_object()
{
    return JsonRef(new JsonValue(Type::Object));
}

bool JsonValue::as_bool() const
{
    if (type_ != Type::Bool)
        wrong_type("a boolean");
    return bool_;
}

double JsonValue::as_double() const
{
    if (type_ != Type::Number)
        wrong_type("a number");
    return number_;
}

std::int64_t JsonValue::as_integer() const
{
    if (type_ != Type::Number)
        wrong_type("a number");
    // Truncation is toward zero: 2.9 gives 2 and -2.9 gives -2.
    return number_is_integer_ ? integer_ : static_cast<std::int64_t>(std::trunc(number_));
}

const std::string& JsonValue::as_utf8() const
{
    if (type_ != Type::String)
        wrong_type("a string");
    return text_;
}

QString JsonValue::as_qstring() const
{
    return QString::fromStdString(as_utf8());
}

std::vector<JsonRef>& JsonValue::items()
{
    if (type_ != Type::Array)
        wrong_type("an array");
    return items_;
}

const std::vector<JsonRef>& JsonValue::items() const
{
    if (type_ != Type::Array)
        wrong_type("an array");
    return items_;
}

std::vector<JsonValue::Member>& JsonValue::members()
{
    if (type_ != Type::Object)
        wrong_type("an object");
    return members_;
}

const std::vector<JsonValue::Member>& JsonValue::members() const
{
    if (type_ != Type::Object)
        wrong_type("an object");
    return members_;
}

JsonRef JsonValue::get(std::string_view key) const
{
    const JsonRef* value = find(key);
    return value ? *value : nullptr;
}

const JsonRef* JsonValue::find(std::string_view key) const
{
    // Unlike members(), a non-object gives nullptr here and does not throw.
    if (type_ != Type::Object)
        return nullptr;
    const auto found = std::find_if(members_.begin(), members_.end(), [key](const Member& m) { return m.key == key; });
    // Adds the members passed before the match, or all of them on a miss: a name at position 3
    // adds 3, and a miss in ten members adds 10.
    walked_members += static_cast<std::uint64_t>(found - members_.begin());
    return found == members_.end() ? nullptr : &found->value;
}

std::uint64_t JsonValue::members_walked()
{
    return walked_members;
}

bool JsonValue::contains(std::string_view key) const
{
    return get(key) != nullptr;
}

void JsonValue::set(std::string_view key, JsonRef value)
{
    // members() throws on a non-object. Only the first match is replaced. set and remove scan on
    // their own and do not add to members_walked.
    for (Member& member : members()) {
        if (member.key == key) {
            member.value = std::move(value);
            return;
        }
    }
    members_.push_back(Member{std::string(key), std::move(value)});
}

bool JsonValue::remove(std::string_view key)
{
    auto& list = members();
    auto found = std::find_if(list.begin(), list.end(), [&](const Member& m) { return m.key == key; });
    if (found == list.end())
        return false;
    // Only the first member with the name is erased.
    list.erase(found);
    return true;
}

std::optional<QString> JsonValue::string_member(std::string_view key) const
{
    JsonRef value = get(key);
    if (!value || !value->is_string())
        return std::nullopt;
    return value->as_qstring();
}

QString JsonValue::text_or(std::string_view key, const QString& fallback) const
{
    JsonRef value = get(key);
    if (!value)
        return fallback;
    if (value->is_string())
        return value->as_qstring();
    // A present member of another type reads as compact JSON: 5 as "5", true as "true", and null
    // as "null", not as the fallback.
    return QString::fromStdString(json_compact_text(value));
}

QString JsonValue::required_text(std::string_view key) const
{
    // Two lookups, contains and then text_or, so a present null member yields "null".
    if (!contains(key))
        throw MissingKeyError(std::string(key));
    return text_or(key);
}

bool JsonValue::flag_or(std::string_view key, bool fallback) const
{
    JsonRef value = get(key);
    // A present string "false" counts as true because it is not empty, while 0 and "" count as
    // false.
    return value ? json_truthy(value) : fallback;
}

JsonRef JsonValue::array_member(std::string_view key) const
{
    JsonRef value = get(key);
    return value && value->is_array() ? value : nullptr;
}

JsonRef JsonValue::object_member(std::string_view key) const
{
    JsonRef value = get(key);
    return value && value->is_object() ? value : nullptr;
}

bool json_truthy(const JsonRef& value)
{
    if (!value)
        return false;
    switch (value->type()) {
    case JsonValue::Type::Null:
        return false;
    case JsonValue::Type::Bool:
        return value->as_bool();
    case JsonValue::Type::Number:
        return value->as_double() != 0.0;
    case JsonValue::Type::String:
        return !value->as_utf8().empty();
    case JsonValue::Type::Array:
        return !value->items().empty();
    case JsonValue::Type::Object:
        return !value->members().empty();
    }
    return false;
}
