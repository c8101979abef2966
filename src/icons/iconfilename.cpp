#include "icons/iconfilename.h"

#include <QStringList>

namespace {

bool is_unsafe_character(QChar c)
{
    if (c.unicode() < 0x20 || c.unicode() == 0x7F)
        return true;
    return QStringView(u"<>:\"/\\|?*").contains(c);
}

// Windows opens the device, not a file, for these names, with or without an extension.
bool is_device_name(QStringView stem)
{
    static const QStringList devices = {
        QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL"),
        QStringLiteral("CONIN$"), QStringLiteral("CONOUT$"),
    };
    const qsizetype dot = stem.indexOf(u'.');
    QStringView base = (dot < 0 ? stem : stem.left(dot)).trimmed();
    for (const QString& device : devices) {
        if (base.compare(device, Qt::CaseInsensitive) == 0)
            return true;
    }
    if (base.size() == 4 && (base.left(3).compare(u"COM", Qt::CaseInsensitive) == 0
                             || base.left(3).compare(u"LPT", Qt::CaseInsensitive) == 0)) {
        const QChar n = base.at(3);
        return (n >= u'0' && n <= u'9') || n == QChar(0x00B9) || n == QChar(0x00B2) || n == QChar(0x00B3);
    }
    return false;
}

} // namespace

QString safe_file_stem(const QString& app_id)
{
    QString stem = app_id;
    for (qsizetype i = 0; i < stem.size(); ++i) {
        if (is_unsafe_character(stem.at(i)))
            stem[i] = u'_';
    }
    // Dots survive only between two other characters; decided on the id's own dots so that
    // "a..b" gives "a__b" and not "a_.b".
    for (qsizetype i = 0; i < stem.size(); ++i) {
        if (app_id.at(i) != u'.')
            continue;
        const bool at_end = i == 0 || i == stem.size() - 1;
        const bool next_to_dot = (i > 0 && app_id.at(i - 1) == u'.') || (i + 1 < stem.size() && app_id.at(i + 1) == u'.');
        if (at_end || next_to_dot)
            stem[i] = u'_';
    }
    if (is_device_name(stem))
        stem.prepend(u'_');
    return stem;
}
