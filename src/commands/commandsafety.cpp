#include "commands/commandsafety.h"

#include <QStringView>

namespace commandsafety {
namespace {

constexpr qsizetype MAX_PACKAGE_ID_LENGTH = 128;

bool is_control(QChar c)
{
    return c.unicode() < 0x20;
}

bool is_line_control(QChar c)
{
    return is_control(c) && c != u'\t';
}

} // namespace

bool is_package_id(const QString& id)
{
    if (id.isEmpty() || id.size() > MAX_PACKAGE_ID_LENGTH)
        return false;
    if (id.startsWith(u'.') || id.endsWith(u'.') || id.contains(QStringLiteral("..")))
        return false; // an empty part
    for (QChar c : id) {
        if (is_control(c) || c.isSpace() || c.unicode() == 0x7F)
            return false;
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

bool are_safe_extra_args(const QString& args)
{
    bool quoted = false;
    for (QChar c : args) {
        if (is_line_control(c))
            return false; // a line break ends the command line even inside quotes
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        // The caret is refused too: it would hide the next character from this check
        // (an escaped quote does not open a quoted part), and a double-byte code page
        // can swallow it.
        if (!quoted && QStringView(u"&|<>^").contains(c))
            return false;
    }
    return true;
}

QString keep_percent_literal(const QString& text)
{
    QString out = text;
    out.replace(u'%', QStringLiteral("%%"));
    return out;
}

QString shown_text(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    bool after_non_ascii = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue; // CR LF: the line feed gives the one blank
        if (is_line_control(c)) {
            out += u' ';
            after_non_ascii = false;
        } else if (c == u'%') {
            out += QStringLiteral("%%");
            after_non_ascii = false;
        } else if (QStringView(u"&|<>^\"()").contains(c)) {
            if (after_non_ascii)
                out += u' ';
            out += u'^';
            out += c;
            after_non_ascii = false;
        } else {
            out += c;
            after_non_ascii = c.unicode() >= 0x80;
        }
    }
    return out;
}

} // namespace commandsafety
