/*
 * Writes and reads the ZIP archive of a backup. Writing builds the whole archive in memory, with
 * QuaZip over a QBuffer, deflating each member from its source file. The finished bytes then go to
 * replace_file, so the target changes only once the archive is complete. Reading first checks the
 * file's structure, then refuses duplicate or missing member names, then reads each requested
 * member in the caller's order. Each member's read is bounded by BACKUP_MEMBER_SIZE_LIMIT and its
 * size and checksum are checked. Every failure throws BackupError carrying the message the user
 * sees.
 */
#include "catalogue/backuparchive.h"

#include "app/translator.h"
#include "catalogue/atomicfile.h"
#include "catalogue/zipstructure.h"

#include <QBuffer>
#include <QFile>
#include <QSet>

#include <quazip/quazip.h>
#include <quazip/quazipfile.h>
#include <quazip/quazipfileinfo.h>
#include <quazip/quazipnewinfo.h>

#include <zlib.h>

namespace {

// Fixed German text of the program; the import shows it as the reason of its failure.
const char kMissingMembers[] = "Die ZIP-Datei ist ungültig (fehlende json-Dateien).";

[[noreturn]] void fail(const QString& message)
{
    throw BackupError(message.toStdString());
}

// minizip reports numbers only.
QString zip_error_text(int code)
{
    // Codes not listed here still reach the user, as their bare number.
    switch (code) {
    case UNZ_OPENERROR: // QuaZip's code for an archive that minizip cannot open
    case UNZ_BADZIPFILE:
        return QStringLiteral("the file is not a ZIP archive or is damaged");
    case UNZ_CRCERROR:
        return QStringLiteral("a member of the archive is damaged (checksum error)");
    case UNZ_ERRNO:
        return QStringLiteral("the archive could not be read or written");
    case UNZ_INTERNALERROR:
    case UNZ_PARAMERROR:
        return QStringLiteral("the archive could not be processed");
    default:
        return QStringLiteral("ZIP error %1").arg(code);
    }
}

QByteArray read_source(const BackupMember& member)
{
    QFile source(member.source_path);
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: %2").arg(member.source_path, source.errorString()));
    QByteArray bytes = source.readAll();
    // readAll gives back whatever it got before an error, so the error state tells a failed read
    // apart from an empty source; an empty file is a valid, empty member.
    if (source.error() != QFileDevice::NoError)
        fail(QStringLiteral("%1: %2").arg(member.source_path, source.errorString()));
    return bytes;
}

QByteArray read_current_member(QuaZip& zip, const QString& name)
{
    const auto too_large = [&](qint64 size) {
        fail(translator->get(QStringLiteral("import_member_too_large"),
                             {{QStringLiteral("name"), name}, {QStringLiteral("size"), QString::number(size)}}));
    };
    QuaZipFileInfo64 info;
    if (!zip.getCurrentFileInfo(&info))
        fail(zip_error_text(zip.getZipError()));
    // This is an early refusal based on the directory's claim alone; with the limit at 16777216
    // bytes, a claimed 20000000 is refused before anything is read.
    if (info.uncompressedSize > static_cast<quint64>(BACKUP_MEMBER_SIZE_LIMIT))
        too_large(static_cast<qint64>(info.uncompressedSize));

    QuaZipFile member(&zip);
    if (!member.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: %2").arg(name, zip_error_text(member.getZipError())));
    // The size in the directory is the archive's own claim; the read stops at the limit
    // whatever it says.
    QByteArray bytes;
    char chunk[65536];
    for (;;) {
        const qint64 got = member.read(chunk, sizeof chunk);
        if (got < 0)
            fail(QStringLiteral("%1: %2").arg(name, zip_error_text(member.getZipError())));
        if (got == 0)
            break;
        bytes.append(chunk, got);
        // The limit is checked after each chunk, so at most the limit plus one 65536-byte chunk is
        // held before the throw, whatever the directory claimed.
        if (bytes.size() > BACKUP_MEMBER_SIZE_LIMIT)
            too_large(bytes.size());
    }
    member.close(); // checks the checksum, but only of a member read to its stated size
    if (member.getZipError() != UNZ_OK)
        fail(QStringLiteral("%1: %2").arg(name, zip_error_text(member.getZipError())));
    // A member that ends early escapes the checksum check in close, and this comparison catches
    // it: a stated 1000 bytes but 600 read is refused, and so is any excess.
    if (static_cast<quint64>(bytes.size()) != info.uncompressedSize)
        fail(QStringLiteral("%1: %2").arg(name, QStringLiteral("the member is shorter than the archive says")));
    return bytes;
}

} // namespace

void write_backup_archive(const QString& archive_path, const QList<BackupMember>& members)
{
    // A backup is small: it is built in memory and then replaces the target in one piece.
    QBuffer archive;
    QuaZip zip(&archive);
    if (!zip.open(QuaZip::mdCreate))
        fail(zip_error_text(zip.getZipError()));

    for (const BackupMember& member : members) {
        const QByteArray bytes = read_source(member);
        QuaZipFile out(&zip);
        // A short write counts as a failure; because of the short-circuit, the error code shown
        // belongs to whichever step failed.
        if (!out.open(QIODevice::WriteOnly, QuaZipNewInfo(member.name, member.source_path), nullptr, 0, Z_DEFLATED,
                      Z_DEFAULT_COMPRESSION)
            || out.write(bytes) != bytes.size())
            fail(QStringLiteral("%1: %2").arg(member.name, zip_error_text(out.getZipError())));
        // Closing a member finishes its deflate stream, so errors from that step only show after
        // close.
        out.close();
        if (out.getZipError() != ZIP_OK)
            fail(QStringLiteral("%1: %2").arg(member.name, zip_error_text(out.getZipError())));
    }
    // Closing the archive writes the central directory; until then archive.data() is not a
    // readable ZIP.
    zip.close();
    if (zip.getZipError() != ZIP_OK)
        fail(zip_error_text(zip.getZipError()));

    QString error;
    // No InPlaceCopy is passed, so the target either takes all of the archive or stays as it was.
    if (!replace_file(archive_path, archive.data(), &error))
        fail(QStringLiteral("%1: %2").arg(archive_path, error));
}

QList<QByteArray> read_backup_members(const QString& archive_path, const QStringList& names)
{
    QFile file(archive_path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("%1: %2").arg(archive_path, file.errorString()));
    if (const std::optional<QString> problem = zip_structure_problem(file))
        fail(QStringLiteral("%1: %2").arg(archive_path, *problem));
    QuaZip zip(&file);
    if (!zip.open(QuaZip::mdUnzip))
        fail(QStringLiteral("%1: %2").arg(archive_path, zip_error_text(zip.getZipError())));

    // Exact names at the root: "Apps.json" or "backup/apps.json" are not the member.
    const QStringList present = zip.getFileNameList();
    // The error code tells a listing that failed apart from an archive that has no members.
    if (zip.getZipError() != UNZ_OK)
        fail(QStringLiteral("%1: %2").arg(archive_path, zip_error_text(zip.getZipError())));
    // Tools disagree on which of two members of one name counts; such an archive is refused.
    QSet<QString> seen;
    for (const QString& name : present) {
        if (seen.contains(name))
            fail(QStringLiteral("%1: the archive holds more than one member named \"%2\"").arg(archive_path, name));
        seen.insert(name);
    }
    for (const QString& name : names) {
        // Every missing name gives the same fixed message, which does not say which member is
        // missing.
        if (!present.contains(name, Qt::CaseSensitive))
            fail(QString::fromUtf8(kMissingMembers));
    }

    QList<QByteArray> contents;
    for (const QString& name : names) {
        // Duplicates were refused above, so the exact, case-sensitive lookup lands on the one
        // member of that name.
        if (!zip.setCurrentFile(name, QuaZip::csSensitive) || !zip.hasCurrentFile())
            fail(QStringLiteral("%1: %2").arg(name, zip_error_text(zip.getZipError())));
        // Results follow the order of `names`, so callers pick each document out by its position.
        contents.append(read_current_member(zip, name));
    }
    return contents;
}
