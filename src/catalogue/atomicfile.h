#pragma once

#include <QByteArray>
#include <QString>

class QFile;
class QSaveFile;

// A copy of a file's previous contents, kept before the file is written over in place, and
// what became of the file when that write failed.
struct InPlaceCopy {
    QString path;         // where the copy goes; its folder is created when missing
    bool damaged = false; // set when a failed write left the file other than it was
};

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file in the same
// folder, which takes the file's place only when everything was written: a failed or
// interrupted write leaves the previous file whole. Where the folder admits no new file but
// the file itself may be written, the bytes are written over it in place instead. With
// `copy`, the previous contents are first kept whole at copy->path, and the file is not
// touched when that copy cannot be made; a write that then fails puts the previous contents
// back and reads them again, and sets copy->damaged when the file is not as it was. Returns
// false with `error` set when the file could not be replaced.
bool replace_file(const QString& path, const QByteArray& bytes, QString* error, InPlaceCopy* copy = nullptr);

// The first half of replace_file, for replacing several files together: opens `file` and
// writes all of `bytes` to its temporary file. On false, file.errorString() says why.
// file.commit() then moves it into place; destroying `file` uncommitted discards it.
bool write_pending(QSaveFile& file, const QByteArray& bytes);

// Tests only: replaces the call that writes the bytes over a file in place (the new contents,
// and the previous ones put back after a failure), so that a test can make the device fail or
// the process end part way. The call gets the file opened for writing at its start and returns
// false with `error` set when not all of `bytes` were written. nullptr puts the plain write back.
using InPlaceWriter = bool (*)(QFile& file, const QByteArray& bytes, QString* error);
void set_in_place_writer_for_tests(InPlaceWriter writer);
