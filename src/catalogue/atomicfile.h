#pragma once

#include <QByteArray>
#include <QString>

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file in the same
// folder, which takes the file's place only when everything was written: a failed or
// interrupted write leaves the previous file whole. Returns false with `error` set when
// the file could not be replaced.
bool replace_file(const QString& path, const QByteArray& bytes, QString* error);
