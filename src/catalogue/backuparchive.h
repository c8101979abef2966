#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

// Reading and writing the ZIP archive of a backup. Members lie at the archive's root and
// are deflated; nothing is ever extracted to a path taken from the archive.

// A failure while writing or reading an archive; what() is the message for the user (UTF-8).
class BackupError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The largest member an import reads into memory: far beyond any catalogue or settings
// file, and small enough that a crafted archive cannot exhaust memory.
inline constexpr qint64 BACKUP_MEMBER_SIZE_LIMIT = 16 * 1024 * 1024;

struct BackupMember {
    QString name;        // member name at the archive's root
    QString source_path; // the file whose bytes the member holds
};

// Writes an archive with the members in the given order. The archive takes the place of
// the file at `archive_path` only when it is complete (replace_file); a failure leaves that
// file as it was.
void write_backup_archive(const QString& archive_path, const QList<BackupMember>& members);

// The bytes of the members named exactly `names` at the archive's root, in that order.
// Throws BackupError when the archive cannot be read, lacks one of the names, holds one
// larger than BACKUP_MEMBER_SIZE_LIMIT, holds two members of one name, or is damaged: its
// structure does not check out (zipstructure.h), or a member's size or checksum is not the
// one its directory states.
QList<QByteArray> read_backup_members(const QString& archive_path, const QStringList& names);
