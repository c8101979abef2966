#include "catalogue/atomicfile.h"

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

bool replace_file(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!write_pending(file, bytes) || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}
