/*
 * Checks that a ZIP archive's structure holds together, reading only its end records, its central
 * directory and each member's local header. read_directory_place finds the end record at the
 * file's end and prefers a ZIP64 end record when a locator sits right before it, filling one
 * Directory. directory_problem then walks the directory's records and checks each one against its
 * local header. The first problem found ends the check and is returned as a message; member data
 * is never decompressed.
 */
#include "catalogue/zipstructure.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

constexpr qint64 END_RECORD_SIZE = 22;
constexpr qint64 MAX_COMMENT_SIZE = 0xFFFF;
constexpr qint64 ZIP64_LOCATOR_SIZE = 20;
constexpr qint64 ZIP64_END_RECORD_SIZE = 56;
constexpr qint64 DIRECTORY_RECORD_SIZE = 46;
constexpr qint64 LOCAL_HEADER_SIZE = 30;
// Two small documents need a few hundred bytes of directory; this is thousands of members.
constexpr qint64 MAX_DIRECTORY_SIZE = 4 * 1024 * 1024;

const char END_SIGNATURE[] = "PK\x05\x06";
const char ZIP64_LOCATOR_SIGNATURE[] = "PK\x06\x07";
const char ZIP64_END_SIGNATURE[] = "PK\x06\x06";
const char DIRECTORY_SIGNATURE[] = "PK\x01\x02";
const char LOCAL_SIGNATURE[] = "PK\x03\x04";

QString not_a_zip()
{
    return QStringLiteral("the file is not a ZIP archive or is damaged");
}

QString damaged(const QString& what)
{
    return QStringLiteral("the archive is damaged (%1)").arg(what);
}

quint16 u16(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

quint32 u32(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

quint64 u64(const QByteArray& bytes, qint64 at)
{
    return qFromLittleEndian<quint64>(bytes.constData() + at);
}

bool signature_at(const QByteArray& bytes, qint64 at, const char* signature)
{
    // Bounds are checked first, so a signature looked for at a negative place or past the end of
    // the buffer is simply not found.
    return at >= 0 && at + 4 <= bytes.size() && std::memcmp(bytes.constData() + at, signature, 4) == 0;
}

// Exactly `size` bytes from `offset`, or an empty array.
QByteArray read_at(QIODevice& device, qint64 offset, qint64 size)
{
    if (offset < 0 || size <= 0 || !device.seek(offset))
        return QByteArray();
    QByteArray bytes = device.read(size);
    return bytes.size() == size ? bytes : QByteArray();
}

struct Directory {
    quint64 offset = 0;
    quint64 size = 0;
    quint64 entries = 0;
    quint64 end = 0; // where the directory must end: the first byte of the end records
};

// The end record whose comment reaches exactly to the end of the file.
std::optional<qint64> find_end_record(QIODevice& device, qint64 file_size)
{
    // The end record is 22 bytes plus a comment of at most 65535 bytes, so it must lie in the last
    // 65557 bytes; a smaller file is read whole.
    const qint64 tail_size = std::min(file_size, END_RECORD_SIZE + MAX_COMMENT_SIZE);
    const QByteArray tail = read_at(device, file_size - tail_size, tail_size);
    if (tail.isEmpty())
        return std::nullopt;
    // The scan runs backwards from the last place a whole record fits, and a signature counts only
    // when its comment length (offset 20) makes it end at the file's end: in a 100-byte file with
    // no comment, the record at 78 gives 78 + 22 + 0 = 100.
    for (qint64 at = tail_size - END_RECORD_SIZE; at >= 0; --at) {
        if (signature_at(tail, at, END_SIGNATURE) && at + END_RECORD_SIZE + u16(tail, at + 20) == tail_size)
            return file_size - tail_size + at;
    }
    return std::nullopt;
}

std::optional<QString> read_zip64_directory(QIODevice& device, const QByteArray& locator, qint64 locator_at,
                                           Directory& directory)
{
    // The locator names the disk that holds the ZIP64 end record (offset 4) and the total number
    // of disks (offset 16); only disk 0 of a single disk is accepted.
    if (u32(locator, 4) != 0 || u32(locator, 16) != 1)
        return damaged(QStringLiteral("it spans several disks"));
    // The record runs from where the locator says up to the locator: its stated size is
    // counted after the first twelve bytes.
    const quint64 record_at = u64(locator, 8);
    if (locator_at < ZIP64_END_RECORD_SIZE || record_at > static_cast<quint64>(locator_at - ZIP64_END_RECORD_SIZE))
        return damaged(QStringLiteral("no valid ZIP64 end record"));
    const QByteArray record = read_at(device, static_cast<qint64>(record_at), ZIP64_END_RECORD_SIZE);
    // The size field must reach exactly to the locator: for a record at 1000 with its locator at
    // 1056, it must be 1056 - 1000 - 12 = 44. The entries on this disk (offset 24) must equal the
    // total (offset 32).
    if (!signature_at(record, 0, ZIP64_END_SIGNATURE) || u64(record, 4) != static_cast<quint64>(locator_at) - record_at - 12
        || u32(record, 16) != 0 || u32(record, 20) != 0 || u64(record, 24) != u64(record, 32))
        return damaged(QStringLiteral("no valid ZIP64 end record"));
    directory.entries = u64(record, 32);
    directory.size = u64(record, 40);
    directory.offset = u64(record, 48);
    directory.end = record_at;
    return std::nullopt;
}

std::optional<QString> read_directory_place(QIODevice& device, qint64 file_size, Directory& directory)
{
    const std::optional<qint64> end_record = find_end_record(device, file_size);
    if (!end_record)
        return file_size < END_RECORD_SIZE ? not_a_zip() : damaged(QStringLiteral("its end record is not at its end"));
    const QByteArray end = read_at(device, *end_record, END_RECORD_SIZE);
    if (end.isEmpty())
        return not_a_zip();
    // The disk number and the directory's disk (offsets 4 and 6) must be 0, and this disk's entry
    // count (offset 8) must equal the total (offset 10).
    if (u16(end, 4) != 0 || u16(end, 6) != 0 || u16(end, 8) != u16(end, 10))
        return damaged(QStringLiteral("it spans several disks"));
    // A ZIP64 end record, when there is one, holds the true figures (the classic record may
    // hold them too, or only placeholders).
    const qint64 locator_at = *end_record - ZIP64_LOCATOR_SIZE;
    // When the end record starts fewer than 20 bytes in, locator_at is negative, read_at returns
    // nothing and the classic figures are used.
    const QByteArray locator = read_at(device, locator_at, ZIP64_LOCATOR_SIZE);
    if (signature_at(locator, 0, ZIP64_LOCATOR_SIGNATURE))
        return read_zip64_directory(device, locator, locator_at, directory);
    directory.entries = u16(end, 10);
    directory.size = u32(end, 12);
    directory.offset = u32(end, 16);
    directory.end = static_cast<quint64>(*end_record);
    return std::nullopt;
}

// The member's local header must lie before the directory, open with its signature and
// carry the directory's name, and its data must end before the directory begins.
std::optional<QString> local_header_problem(QIODevice& device, const QByteArray& record, const QByteArray& name,
                                            const Directory& directory)
{
    const quint64 offset = u32(record, 42);
    const quint64 compressed = u32(record, 20);
    if (offset == 0xFFFFFFFF || compressed == 0xFFFFFFFF)
        return std::nullopt; // given in a ZIP64 field; the reader checks these members itself
    const QByteArray header = read_at(device, static_cast<qint64>(offset), LOCAL_HEADER_SIZE + name.size());
    if (header.isEmpty() || !signature_at(header, 0, LOCAL_SIGNATURE) || u16(header, 26) != name.size()
        || header.mid(LOCAL_HEADER_SIZE) != name)
        return damaged(QStringLiteral("a member's header does not match the directory"));
    // The local header's own name and extra lengths (offsets 26 and 28) are used, because its
    // extra field may differ from the directory's.
    const quint64 data_end = offset + LOCAL_HEADER_SIZE + u16(header, 26) + u16(header, 28) + compressed;
    // Since data_end is always greater than offset, this also keeps the header itself before the
    // directory.
    if (data_end > directory.offset)
        return damaged(QStringLiteral("a member reaches into the directory"));
    return std::nullopt;
}

std::optional<QString> directory_problem(QIODevice& device, const Directory& directory)
{
    // The directory must fill the space between its offset and the end records exactly, with no
    // gap and no overlap.
    if (directory.offset > directory.end || directory.end - directory.offset != directory.size)
        return damaged(QStringLiteral("its directory is not where its end record says"));
    // The cap is checked before anything is read, so a forged size cannot force a large read.
    if (directory.size > static_cast<quint64>(MAX_DIRECTORY_SIZE))
        return damaged(QStringLiteral("it lists too many members"));
    const QByteArray records =
        directory.size ? read_at(device, static_cast<qint64>(directory.offset), static_cast<qint64>(directory.size))
                       : QByteArray();
    if (directory.size && records.isEmpty())
        return not_a_zip();
    qint64 at = 0;
    // Each record takes at least 46 bytes, so a forged count larger than the records stops at the
    // first record that is missing.
    for (quint64 entry = 0; entry < directory.entries; ++entry) {
        if (at + DIRECTORY_RECORD_SIZE > records.size() || !signature_at(records, at, DIRECTORY_SIGNATURE))
            return damaged(QStringLiteral("its directory holds fewer members than it counts"));
        const qint64 name_size = u16(records, at + 28);
        // For example, a name of 10 bytes, no extra field and a comment of 4 bytes give 46 + 10 +
        // 0 + 4 = 60.
        const qint64 record_size = DIRECTORY_RECORD_SIZE + name_size + u16(records, at + 30) + u16(records, at + 32);
        if (at + record_size > records.size())
            return damaged(QStringLiteral("its directory is cut short"));
        const QByteArray record = records.mid(at, DIRECTORY_RECORD_SIZE);
        const QByteArray name = records.mid(at + DIRECTORY_RECORD_SIZE, name_size);
        if (auto problem = local_header_problem(device, record, name, directory))
            return problem;
        at += record_size;
    }
    if (at != records.size())
        return damaged(QStringLiteral("its directory holds more than it counts"));
    return std::nullopt;
}

} // namespace

std::optional<QString> zip_structure_problem(QIODevice& archive)
{
    // The device's position does not matter, because every read seeks first.
    const qint64 file_size = archive.size();
    Directory directory;
    if (auto problem = read_directory_place(archive, file_size, directory))
        return problem;
    return directory_problem(archive, directory);
}
