#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file in the same
// folder, which takes the file's place only when everything was written: a failed or
// interrupted write leaves the previous file whole. Where the folder admits no new file but
// the file itself may be written, the bytes are written over it in place instead, without
// that guarantee. Returns false with `error` set when the file could not be replaced.
bool replace_file(const QString& path, const QByteArray& bytes, QString* error);

// The first half of replace_file, for replacing several files together: opens `file` and
// writes all of `bytes` to its temporary file. On false, file.errorString() says why.
// file.commit() then moves it into place; destroying `file` uncommitted discards it.
bool write_pending(QSaveFile& file, const QByteArray& bytes);
