/*
 * Maps a winget id onto the repository's folder layout, percent-encodes path segments for
 * addresses, and orders version folder names so that the newest can be picked. package_folders and
 * encoded_path throw std::runtime_error for input that would give an empty or climbing segment.
 * compare_versions splits both versions on dots and hands each pair of parts to compare_parts,
 * which splits a part into its leading number and the text after it.
 */
#include "icons/manifestrepository.h"

#include <QUrl>

#include <stdexcept>

QStringList package_folders(const QString& app_id)
{
    const QStringList parts = app_id.split(u'.');
    for (const QString& part : parts) {
        if (part.isEmpty())
            throw std::runtime_error("leerer Teil in der Paket-ID '" + app_id.toStdString() + "'");
    }
    // An empty id splits into one empty part and is thrown out above, so parts.first() always
    // exists; "Python.Python.3.12" gives p, Python, Python, 3, 12.
    QStringList folders{parts.first().left(1).toLower()};
    folders.append(parts);
    return folders;
}

QString encoded_path(const QStringList& segments)
{
    QStringList encoded;
    encoded.reserve(segments.size());
    for (const QString& segment : segments) {
        // Dots are unreserved: even encoded, a "." or ".." segment climbs the path once the
        // address is normalised.
        if (segment == QStringLiteral(".") || segment == QStringLiteral(".."))
            throw std::runtime_error("unzulässiger Pfadteil '" + segment.toStdString() + "'");
        encoded.append(QString::fromLatin1(QUrl::toPercentEncoding(segment)));
    }
    return encoded.join(u'/');
}

bool is_version_folder(const QString& name)
{
    return !name.isEmpty() && name.at(0) >= u'0' && name.at(0) <= u'9';
}

namespace {

struct VersionPart {
    QStringView digits; // leading zeros removed; empty for 0
    bool has_number = false;
    QStringView rest;
};

VersionPart split_part(QStringView part)
{
    qsizetype end = 0;
    while (end < part.size() && part.at(end) >= u'0' && part.at(end) <= u'9')
        ++end;
    VersionPart result;
    result.has_number = end > 0;
    qsizetype start = 0;
    // With leading zeros gone, more digits means a greater number: "10" beats "9" by length alone,
    // and "007" equals "7".
    while (start < end && part.at(start) == u'0')
        ++start;
    result.digits = part.mid(start, end - start);
    result.rest = part.mid(end);
    return result;
}

int sign(qsizetype value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

int compare_parts(QStringView a, QStringView b)
{
    const VersionPart x = split_part(a);
    const VersionPart y = split_part(b);
    if (x.has_number != y.has_number)
        return x.has_number ? 1 : -1;
    if (x.digits.size() != y.digits.size())
        return sign(x.digits.size() - y.digits.size());
    if (const int c = x.digits.compare(y.digits); c != 0)
        return sign(c);
    // Same number: the bare part ranks above one with text after it, so "0" is above "0-rc1".
    if (x.rest.isEmpty() != y.rest.isEmpty())
        return x.rest.isEmpty() ? 1 : -1;
    return sign(x.rest.compare(y.rest));
}

} // namespace

int compare_versions(const QString& a, const QString& b)
{
    const QList<QStringView> x = QStringView(a).split(u'.');
    const QList<QStringView> y = QStringView(b).split(u'.');
    const qsizetype count = std::max(x.size(), y.size());
    for (qsizetype i = 0; i < count; ++i) {
        // The shorter version is padded with "0" parts: "1.2" against "1.2.0" compares "0" with
        // "0" and ends equal.
        const QStringView p = i < x.size() ? x.at(i) : QStringView(u"0");
        const QStringView q = i < y.size() ? y.at(i) : QStringView(u"0");
        if (const int c = compare_parts(p, q); c != 0)
            return c;
    }
    return 0;
}

QString newest_version(const QStringList& names)
{
    QString best;
    for (const QString& name : names) {
        if (best.isEmpty()) {
            best = name;
            continue;
        }
        const int c = compare_versions(name, best);
        // Equal versions keep the greater text, so the result does not depend on the listing's
        // order: "1.2" and "1.2.0" give "1.2.0".
        if (c > 0 || (c == 0 && name > best))
            best = name;
    }
    return best;
}
