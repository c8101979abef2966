#include "catalogue/atomicfile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool write_pending(QSaveFile& file, const QByteArray& bytes)
{
    // Unbuffered: a write error that surfaces only while QSaveFile flushes its buffer in
    // commit() goes unnoticed there, and a cut-short file would be moved into place.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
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

namespace {

// Writes `bytes` over the existing file where it lies.
bool write_in_place(const QString& path, const QByteArray& bytes, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::ExistingOnly | QIODevice::Unbuffered)
        || file.write(bytes) != bytes.size() || !file.flush()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool replace_file(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!write_pending(file, bytes)) {
        // No temporary file could be made beside it. A file that may be written in a folder
        // that admits no new file (a program folder where only the catalogue was opened to
        // the user) is then written where it lies. QSaveFile's own direct-write fallback
        // serves only Unix, and only when the folder denied access, so it is not used.
        if (!file.isOpen() && QFileInfo(path).isFile())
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
