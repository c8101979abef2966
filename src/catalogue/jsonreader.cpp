/*
 * Turns bytes into a tree of shared JsonValue nodes. parse_json refuses a byte-order mark or any
 * NUL byte first, then runs nlohmann's SAX parser in strict mode, with TreeBuilder receiving each
 * event. TreeBuilder keeps a stack of the containers still open: each value, container or scalar,
 * is attached to the top one, or becomes the root when none is open. Parser failures, depth
 * refusals and exceptions all leave as JsonError, with nlohmann's bracketed prefix trimmed. The
 * file readers load the whole file and then parse it the same way.
 */
#include "catalogue/jsonreader.h"

#include "catalogue/membernameindex.h"

#include <QFile>
#include <QFileInfo>

#include <nlohmann/json.hpp>

#include <optional>

namespace {

// Builds our shared-node tree from the parser's events, keeping member order.
class TreeBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // The root stays null until the first value arrives, and parse_json treats a null root as a
    // failure.
    JsonRef result() const { return root_; }
    const std::string& error() const { return error_; }

    bool null() override { return add(JsonValue::make_null()); }
    bool boolean(bool value) override { return add(JsonValue::make_bool(value)); }
    bool number_integer(number_integer_t value) override { return add(JsonValue::make_integer(value)); }
    bool number_unsigned(number_unsigned_t value) override { return add(JsonValue::make_unsigned(value)); }
    bool number_float(number_float_t value, const string_t& text) override
    {
        return add(JsonValue::make_number(value, text));
    }
    // The parser's string is moved into the node's by-value parameter instead of being copied.
    bool string(string_t& value) override { return add(JsonValue::make_string(std::move(value))); }
    // Returning false stops the parse. No error text is set here, so parse_json reports "invalid
    // JSON".
    bool binary(binary_t&) override { return false; }

    bool start_object(std::size_t) override { return open(JsonValue::make_object); }
    bool key(string_t& name) override
    {
        // The name waits on the open object until the next value event, which add then stores
        // under it.
        stack_.back().key = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(JsonValue::make_array); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex) override
    {
        error_ = ex.what();
        return false;
    }

private:
    // One container still being filled: the node, the name of its pending member, and, for large
    // objects, the index of the names read so far.
    struct Open {
        JsonRef node;
        std::string key;
        // Once an object has more than a few members: a walk through all members read so
        // far for every new name made a large object cost quadratic time.
        MemberNameIndex names;
    };

    // Below this many members, set's linear scan is used and no index is built.
    static constexpr std::size_t FEW_MEMBERS = 8;

    // The container is attached to its parent, or made the root, before it is pushed, so its own
    // contents then go into it while the parent already holds it.
    bool open(JsonRef (*make_container)())
    {
        if (too_deep())
            return false;
        JsonRef node = make_container();
        add(node);
        stack_.push_back(Open{node, {}, {}});
        return true;
    }

    bool close()
    {
        stack_.pop_back();
        return true;
    }

    bool too_deep()
    {
        // With 512 containers open, a 513th is refused. The false return stops the parse and
        // leaves this message for parse_json.
        if (stack_.size() < JSON_MAX_DEPTH)
            return false;
        error_ = "the document is nested deeper than " + std::to_string(JSON_MAX_DEPTH) + " levels";
        return true;
    }

    bool add(const JsonRef& value)
    {
        if (stack_.empty()) {
            root_ = value;
            return true;
        }
        Open& open = stack_.back();
        if (open.node->is_array())
            open.node->items().push_back(value);
        else
            add_member(open, value);
        return true;
    }

    // A repeated name keeps its first place and takes the new value.
    static void add_member(Open& open, const JsonRef& value)
    {
        std::vector<JsonValue::Member>& members = open.node->members();
        // Members 0 to 7 go in through set's scan. The next name, with eight members present,
        // first builds the index from all eight, and from then on each name costs one hash lookup.
        if (members.size() < FEW_MEMBERS) {
            open.node->set(open.key, value);
            return;
        }
        if (open.names.empty())
            open.names.adopt(members);
        // On a miss, find_or_add has already recorded the place members.size(), so the push_back
        // must follow to fill that place.
        if (const std::optional<std::size_t> place = open.names.find_or_add(members, open.key))
            members[*place].value = value;
        else
            members.push_back(JsonValue::Member{std::move(open.key), value});
    }

    JsonRef root_;
    std::vector<Open> stack_;
    std::string error_;
};

// nlohmann's lexer would quietly skip a byte-order mark; a file with one counts as unreadable.
bool starts_with_bom(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF");
}

// Strips nlohmann's "[json.exception.parse_error.101] " prefix for a shorter message.
std::string readable(std::string message)
{
    if (message.rfind("[json.exception.", 0) == 0) {
        auto end = message.find("] ");
        if (end != std::string::npos)
            message.erase(0, end + 2);
    }
    return message;
}

} // namespace

JsonRef parse_json(const QByteArray& bytes)
{
    if (starts_with_bom(bytes))
        throw JsonError("unexpected UTF-8 byte-order mark at the start of the document");
    // nlohmann's lexer takes a NUL byte for the end of the input and would quietly ignore
    // whatever follows it; valid JSON holds no NUL byte anywhere.
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        throw JsonError("unexpected NUL byte at offset " + std::to_string(nul));
    TreeBuilder builder;
    bool ok = false;
    try {
        // The final true is strict mode: any text after the one JSON value is an error and is not
        // ignored.
        ok = nlohmann::json::sax_parse(bytes.constBegin(), bytes.constEnd(), &builder,
                                       nlohmann::json::input_format_t::json, true);
    } catch (const std::exception& ex) {
        // Anything the parser throws leaves as JsonError, with the same trimmed message.
        throw JsonError(readable(ex.what()));
    }
    // A callback's false return stops the parse without throwing. too_deep and parse_error leave
    // their text; a refused binary value leaves none.
    if (!ok || !builder.result())
        throw JsonError(readable(builder.error().empty() ? "invalid JSON" : builder.error()));
    return builder.result();
}

JsonRef parse_json_object(const QByteArray& bytes)
{
    JsonRef document = parse_json(bytes);
    if (!document->is_object())
        throw JsonError("the top level of the document is not a JSON object");
    return document;
}

bool is_json_object(const QByteArray& bytes)
{
    // A null array is refused without parsing. An empty but non-null array still goes to the
    // parser and fails there.
    if (bytes.isNull())
        return false;
    try {
        parse_json_object(bytes);
        return true;
    } catch (const JsonError&) {
        return false;
    }
}

QByteArray read_file_bytes(const QString& path)
{
    QFileInfo info(path);
    // Checked before opening, so a folder gets a message that names it as a folder.
    if (info.isDir())
        throw JsonError(QStringLiteral("'%1' is a folder, not a file").arg(path).toStdString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw JsonError(file.errorString().toStdString());
    const QByteArray bytes = file.readAll();
    // A failed read is caught through the device's error state after readAll, not through the
    // bytes it returned.
    if (file.error() != QFileDevice::NoError)
        throw JsonError(file.errorString().toStdString());
    return bytes;
}

JsonRef read_json_file(const QString& path)
{
    return parse_json(read_file_bytes(path));
}

JsonRef read_json_object_file(const QString& path)
{
    return parse_json_object(read_file_bytes(path));
}
