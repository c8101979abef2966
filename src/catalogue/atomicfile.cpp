#include "catalogue/atomicfile.h"

#include <QSaveFile>

bool replace_file(const QString& path, const QByteArray& bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        *error = file.errorString();
        return false; // the temporary file goes with `file`
    }
    return true;
}
