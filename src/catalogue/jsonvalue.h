#pragma once

#include <QMetaType>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class JsonValue;

// Every value of a document is a shared heap node. Whoever holds a record (a row, a
// check box, a button, an operation) holds the document's own node: it keeps its
// identity when its array is reordered and shows edits made in place, and it stays
// alive as long as anything refers to it.
using JsonRef = std::shared_ptr<JsonValue>;

// A failure to read a document or a value of it; what() is the message shown to the user.
class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record lacks a key that its reader needs, or holds it with another type.
class MissingKeyError : public std::runtime_error {
public:
    explicit MissingKeyError(const std::string& key) : std::runtime_error("'" + key + "'") {}
};

class JsonValue {
public:
    enum class Type { Null, Bool, Number, String, Array, Object };

    struct Member {
        std::string key;
        JsonRef value;
    };

    static JsonRef make_null();
    static JsonRef make_bool(bool value);
    static JsonRef make_integer(std::int64_t value);
    static JsonRef make_unsigned(std::uint64_t value);
    // A number as it stood in a document: the text is written back unchanged.
    static JsonRef make_number(double value, std::string text);
    static JsonRef make_string(std::string utf8);
    static JsonRef make_string(const QString& text);
    static JsonRef make_array();
    static JsonRef make_object();

    Type type() const { return type_; }
    bool is_null() const { return type_ == Type::Null; }
    bool is_bool() const { return type_ == Type::Bool; }
    bool is_number() const { return type_ == Type::Number; }
    bool is_string() const { return type_ == Type::String; }
    bool is_array() const { return type_ == Type::Array; }
    bool is_object() const { return type_ == Type::Object; }

    // Scalars. Reading a scalar of another type is a programming error and throws.
    bool as_bool() const;
    double as_double() const;
    bool number_is_integer() const { return number_is_integer_; }
    std::int64_t as_integer() const;
    const std::string& number_text() const { return text_; }
    const std::string& as_utf8() const;
    QString as_qstring() const;

    // Arrays: the elements in order.
    std::vector<JsonRef>& items();
    const std::vector<JsonRef>& items() const;

    // Objects: the members in document order, new members appended.
    std::vector<Member>& members();
    const std::vector<Member>& members() const;
    JsonRef get(std::string_view key) const;     // nullptr when absent (or not an object)
    // The member's value where it stands, without taking a reference; nullptr when absent.
    const JsonRef* find(std::string_view key) const;
    bool contains(std::string_view key) const;
    // How many members the name lookups above have walked past on the calling thread: what a
    // test measures to see that a reader of a large object takes its names from an index
    // (MemberLookup) and does not walk the whole object for each.
    static std::uint64_t members_walked();
    void set(std::string_view key, JsonRef value); // replaces in place, else appends
    bool remove(std::string_view key);

    // Record helpers for the catalogue's readers.
    // The member's text when it is present and a string.
    std::optional<QString> string_member(std::string_view key) const;
    // The member's text; `fallback` when it is absent. A present member of another
    // type is read as its JSON text.
    QString text_or(std::string_view key, const QString& fallback = QString()) const;
    // The member's text; throws MissingKeyError when it is absent.
    QString required_text(std::string_view key) const;
    // The member's truth value: `fallback` when absent, JSON truthiness otherwise.
    bool flag_or(std::string_view key, bool fallback) const;

    // The member's array or object, or nullptr when absent or of another type.
    JsonRef array_member(std::string_view key) const;
    JsonRef object_member(std::string_view key) const;

private:
    explicit JsonValue(Type type) : type_(type) {}

    Type type_;
    bool bool_ = false;
    bool number_is_integer_ = false;
    double number_ = 0.0;
    std::int64_t integer_ = 0;
    std::string text_; // string value (UTF-8) or the number's text
    std::vector<JsonRef> items_;
    std::vector<Member> members_;
};

// Truthiness of a value as a scripting reader would see it: null, false, 0, "" , [] and {} are false.
bool json_truthy(const JsonRef& value);

Q_DECLARE_METATYPE(JsonRef)
