/*
 * Serialises a node tree to text by recursive descent. Writer appends each node to one string,
 * laid out by the newline, indent and colon strings it is given. write_json passes CR LF, four
 * spaces and ": ". json_compact_text passes empty strings, which collapses the same code to one
 * line. Numbers are copied from their stored text, and strings go through write_string, which
 * escapes according to the NonAscii mode.
 */
#include "catalogue/jsonwriter.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

void append_u_escape(std::string& out, unsigned unit)
{
    out += "\\u";
    out += kHex[(unit >> 12) & 0xF];
    out += kHex[(unit >> 8) & 0xF];
    out += kHex[(unit >> 4) & 0xF];
    out += kHex[unit & 0xF];
}

// Decodes one UTF-8 sequence starting at `i` (the text is valid UTF-8: it came from the
// parser or from QString). Returns the code point and advances `i`.
char32_t next_code_point(const std::string& text, std::size_t& i)
{
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char lead = byte(i);
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    // The lead byte gives the length and the bits kept from it. For C3 A9: length 2, mask 0x1F
    // leaves 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t cp = lead & (0xFF >> (length + 1));
    // The size check stops the loop at the end of the text if a sequence is cut short.
    for (int k = 1; k < length && i + k < text.size(); ++k)
        cp = (cp << 6) | (byte(i + k) & 0x3F);
    i += length;
    return cp;
}

void write_string(std::string& out, const std::string& text, NonAscii non_ascii)
{
    out += '"';
    std::size_t i = 0;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '"': out += "\\\""; ++i; continue;
        case '\\': out += "\\\\"; ++i; continue;
        case '\b': out += "\\b"; ++i; continue;
        case '\t': out += "\\t"; ++i; continue;
        case '\n': out += "\\n"; ++i; continue;
        case '\f': out += "\\f"; ++i; continue;
        case '\r': out += "\\r"; ++i; continue;
        default: break;
        }
        if (c < 0x20) {
            append_u_escape(out, c);
            ++i;
        } else if (non_ascii == NonAscii::Escaped && c >= 0x7F) {
            const char32_t cp = next_code_point(text, i);
            if (cp > 0xFFFF) {
                // Above U+FFFF the writer uses a surrogate pair. U+1F600 gives v = 0xF600, then
                // 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
                const char32_t v = cp - 0x10000;
                append_u_escape(out, 0xD800 + (v >> 10));
                append_u_escape(out, 0xDC00 + (v & 0x3FF));
            } else {
                append_u_escape(out, cp);
            }
        } else {
            out += static_cast<char>(c);
            ++i;
        }
    }
    out += '"';
}

class Writer {
public:
    Writer(NonAscii non_ascii, const char* newline, const char* indent, const char* colon)
        : non_ascii_(non_ascii), newline_(newline), indent_(indent), colon_(colon) {}

    // node must not be null, because its type is read without a check. Containers recurse with
    // depth + 1.
    void value(const JsonRef& node, int depth)
    {
        switch (node->type()) {
        case JsonValue::Type::Null: out += "null"; break;
        case JsonValue::Type::Bool: out += node->as_bool() ? "true" : "false"; break;
        case JsonValue::Type::Number: out += node->number_text(); break;
        case JsonValue::Type::String: write_string(out, node->as_utf8(), non_ascii_); break;
        case JsonValue::Type::Array: array(node, depth); break;
        case JsonValue::Type::Object: object(node, depth); break;
        }
    }

    std::string out;

private:
    void line_break(int depth)
    {
        out += newline_;
        for (int k = 0; k < depth; ++k)
            out += indent_;
    }

    void array(const JsonRef& node, int depth)
    {
        const auto& items = node->items();
        bracketed(items.size(), '[', ']', depth, [&](std::size_t k) { value(items[k], depth + 1); });
    }

    void object(const JsonRef& node, int depth)
    {
        const auto& members = node->members();
        bracketed(members.size(), '{', '}', depth, [&](std::size_t k) {
            write_string(out, members[k].key, non_ascii_);
            out += colon_;
            value(members[k].value, depth + 1);
        });
    }

    // An array or object: empty on one line ("[]", "{}"), else each element on a line of its
    // own one level deeper, the closing bracket back at this level.
    template <typename WriteElement>
    void bracketed(std::size_t count, char open, char close, int depth, WriteElement write_element)
    {
        out += open;
        for (std::size_t k = 0; k < count; ++k) {
            if (k > 0)
                out += ',';
            // The comma comes before the line break, so it ends the previous line: [1,2] becomes
            // "[", "    1,", "    2", "]".
            line_break(depth + 1);
            write_element(k);
        }
        if (count > 0)
            line_break(depth);
        out += close;
    }

    NonAscii non_ascii_;
    const char* newline_;
    const char* indent_;
    const char* colon_;
};

} // namespace

QByteArray write_json(const JsonRef& value, NonAscii non_ascii)
{
    Writer writer(non_ascii, "\r\n", "    ", ": ");
    writer.value(value, 0);
    return QByteArray::fromStdString(writer.out);
}

std::string json_compact_text(const JsonRef& value)
{
    // Empty newline and indent strings make every line_break add nothing, so [1,[]] comes out as
    // "[1,[]]".
    Writer writer(NonAscii::Raw, "", "", ":");
    writer.value(value, 0);
    return writer.out;
}
