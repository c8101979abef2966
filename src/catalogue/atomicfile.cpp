#include "catalogue/atomicfile.h"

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



// Writes `bytes` over the existing file where it lies. When the write fails part way, the
// previous contents are written back (the room they took is free again), so a failed save
// still leaves the file as it was.
bool write_in_place(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    const QByteArray previous = file.readAll();
    file.close();
    const QIODevice::OpenMode mode = QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly
        | QIODevice::Unbuffered;
    if (file.open(mode) && write_all(file, bytes) && file.flush())
        return true;
    *error = file.errorString();
    file.close();
    QFile restore(path);
    if (restore.open(mode))
        write_all(restore, previous);
    return false;
}

// Whether the volume that holds `path` has room for `size` bytes, as far as it tells.
bool has_room(const QString& path, qint64 size)
{
    const QStorageInfo volume(QFileInfo(path).absolutePath());
    return !volume.isValid() || volume.bytesAvailable() < 0 || volume.bytesAvailable() >= size;
}

} // namespace

bool write_pending(QSaveFile& file, const QByteArray& bytes)
{
    // Unbuffered: a write error that surfaces only while QSaveFile flushes its buffer in
    // commit() goes unnoticed there, and a cut-short file would be moved into place.
    return file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && write_all(file, bytes);
}

bool replace_file(const QString& path, const QByteArray& bytes, QString* error)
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
            return write_in_place(path, bytes, error);
        *error = file.errorString();
        return false;
    }
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
