#include "commands/commandsafety.h"

#include <QStringView>

namespace commandsafety {
namespace {

constexpr qsizetype MAX_PACKAGE_ID_LENGTH = 128;

// Control characters other than the tab: line breaks and what no text should hold.
bool is_line_control(QChar c)
{
    return c.unicode() < 0x20 && c != u'\t';
}

} // namespace

bool is_package_id(const QString& id)
{
    if (id.isEmpty() || id.size() > MAX_PACKAGE_ID_LENGTH)
        return false;
    if (id.startsWith(u'.') || id.endsWith(u'.') || id.contains(QStringLiteral("..")))
        return false; // an empty part
    for (QChar c : id) {
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F)
            return false; // control characters, blanks, and everything beyond ASCII
        if (QStringView(u"\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

ArgsCheck check_extra_args(const QString& args)
{
    bool quoted = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QChar c = args.at(i);
        if (is_line_control(c))
            return ArgsCheck::Separator; // a line break ends the command line even inside quotes
        if (c.unicode() >= 0x80 && i + 1 < args.size() && (args.at(i + 1) == u'"' || args.at(i + 1) == u'%'))
            return ArgsCheck::CodePage;
        if (c == u'%')
            return ArgsCheck::Percent; // inside quotes too: a script line cannot hold it as typed
        if (c == u'"') {
            quoted = !quoted;
            continue;
        }
        // The caret is refused too: it would hide the next character from this check
        // (an escaped quote does not open a quoted part).
        if (!quoted && QStringView(u"&|<>^").contains(c))
            return ArgsCheck::Separator;
    }
    return ArgsCheck::Safe;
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
            if (after_non_ascii)
                out += u' ';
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
