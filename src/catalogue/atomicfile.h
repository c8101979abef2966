#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>

class QFile;
class QSaveFile;

// The copy of a file's last whole contents, kept before the file is written over in place,
// and what became of the file when a save failed. Only whole contents ever become the copy:
// after a failed write has left the file damaged, the next save must not take those bytes for
// the previous contents, or nothing whole would be left on disk.
struct InPlaceCopy {
    using WholeCheck = std::function<bool(const QByteArray& bytes)>;

    InPlaceCopy(QString path, WholeCheck is_whole, QByteArray last_whole = {})
        : path(std::move(path)), is_whole(std::move(is_whole)), last_whole(std::move(last_whole))
    {
    }

    QString path;        // where the copy goes; its folder is created when missing
    WholeCheck is_whole; // whether bytes are whole contents of the file (a null array never is)
    QByteArray last_whole; // whole contents the caller last read or wrote; the copy when neither
                           // the file nor the copy is whole
    bool damaged = false;  // set by a failed replace_file that leaves the file not whole, or
                           // other than it was
};

// Replaces the file at `path` with `bytes`. The bytes go to a temporary file in the same
// folder, which takes the file's place only when everything was written: a failed or
// interrupted write leaves the previous file whole. Where the folder admits no new file but
// the file itself may be written, the bytes are written over it in place instead. With
// `copy`, whole contents are kept at copy->path first: the file's own when they are whole,
// else the copy as it is when it is whole, else copy->last_whole; the file is not touched when
// none of them can be kept. A write that then fails puts the previous contents back and reads
// them again. After any failure, copy->damaged tells whether the file is left not whole or
// other than it was; a whole copy is then kept as well, where one can be. Returns false with
// `error` set when the file could not be replaced.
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
