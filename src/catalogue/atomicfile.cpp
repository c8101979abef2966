#include "catalogue/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

namespace {

bool write_all(QFileDevice& file, const QByteArray& bytes)
{
    qint64 written = 0;
    while (written < bytes.size()) {
        // A short count is no error yet; the next write reports the reason, if there is one.
        const qint64 step = file.write(bytes.constData() + written, bytes.size() - written);
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

bool write_plainly(QFile& file, const QByteArray& bytes, QString* error)
{
    if (write_all(file, bytes))
        return true;
    *error = file.errorString();
    return false;
}

InPlaceWriter in_place_writer = write_plainly;

// Cuts the file at `path` to nothing and writes `bytes` into it where it lies.
bool write_over(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        *error = file.errorString();
        return false;
    }
    return in_place_writer(file, bytes, error);
}

// The whole file at `path`, or a null array when it cannot be read.
QByteArray read_whole(const QString& path, QString* error)
{
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return QByteArray();
    }
    return bytes.isNull() ? QByteArray("") : bytes;
}

// Writes `bytes` to `path` through a temporary file that is flushed to the disk before it
// takes the place of the file.
bool keep_copy(const QString& path, const QByteArray& bytes, QString* error)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("cannot create the folder '%1'").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    QSaveFile file(path);
    if (write_pending(file, bytes) && file.commit())
        return true;
    *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
    return false;
}

// Makes sure the copy holds whole contents: `contents` when they are whole, else the copy as
// it is when it is whole, else the caller's last whole contents. False when none of them can be
// kept there.
bool keep_whole_copy(const InPlaceCopy& copy, const QByteArray& contents, QString* error)
{
    if (copy.is_whole(contents))
        return keep_copy(copy.path, contents, error);
    QString ignored;
    if (copy.is_whole(read_whole(copy.path, &ignored)))
        return true;
    if (copy.is_whole(copy.last_whole))
        return keep_copy(copy.path, copy.last_whole, error);
    *error = QStringLiteral("no whole copy of the file could be kept in %1").arg(QDir::toNativeSeparators(copy.path));
    return false;
}

// Writes `bytes` over the existing file where it lies. When a copy is asked for, whole contents
// are in it before the file is cut short, and the file is not touched when that cannot be
// done. When the write fails part way, the previous contents are written back (the room they
// took is free again) and read once more, so that a file left other than it was is told apart
// from one that the failed save did not change.
bool write_in_place(const QString& path, const QByteArray& bytes, QString* error, InPlaceCopy* copy)
{
    const QByteArray previous = read_whole(path, error);
    if (copy && !keep_whole_copy(*copy, previous, error))
        return false;
    if (previous.isNull())
        return false;
    if (write_over(path, bytes, error))
        return true;
    QString ignored;
    write_over(path, previous, &ignored);
    if (copy)
        copy->damaged = read_whole(path, &ignored) != previous;
    return false;
}

// Whether the volume that holds `path` has room for `size` bytes, as far as it tells.
bool has_room(const QString& path, qint64 size)
{
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    return !volume.isValid() || volume.bytesAvailable() < 0 || volume.bytesAvailable() >= size;
}

// Replaces the file through a temporary file beside it or, where the folder admits no new
// file, in place (see replace_file).
bool write_file(const QString& path, const QByteArray& bytes, QString* error, InPlaceCopy* copy)
{
    QSaveFile file(path);
    if (!write_pending(file, bytes)) {
        // No temporary file could be made beside it. A file that may be written in a folder
        // that admits no new file (a program folder where only the catalogue was opened to
        // the user) is then written where it lies. QSaveFile's own direct-write fallback
        // serves only Unix, and only when the folder denied access, so it is not used.
        // A full volume refuses the temporary file too; writing over the file there could only
        // end part way, so it is not tried.
        if (!file.isOpen() && QFileInfo(path).isFile() && has_room(path, bytes.size()))
            return write_in_place(path, bytes, error, copy);
        *error = file.errorString();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool write_pending(QSaveFile& file, const QByteArray& bytes)
{
    // Unbuffered: a write error that surfaces only while QSaveFile flushes its buffer in
    // commit() goes unnoticed there, and a cut-short file would be moved into place.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write_all(file, bytes);
}

void set_in_place_writer_for_tests(InPlaceWriter writer)
{
    in_place_writer = writer ? writer : write_plainly;
}

bool replace_file(const QString& path, const QByteArray& bytes, QString* error, InPlaceCopy* copy)
{
    if (write_file(path, bytes, error, copy))
        return true;
    if (copy) {
        // Whatever failed, and whenever the file was damaged (by this save or an earlier one),
        // what is on disk now decides: a file that is not whole is damaged, and then the last
        // whole contents must be on disk in the copy.
        QString ignored;
        copy->damaged = copy->damaged || !copy->is_whole(read_whole(path, &ignored));
        if (copy->damaged)
            keep_whole_copy(*copy, QByteArray(), &ignored);
    }
    return false;
}
