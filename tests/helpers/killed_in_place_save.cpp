// Starts to write a file over in place and ends itself with SIGKILL once a given number of
// bytes of the new contents has reached the file, as a power cut ends a program.
//
//     killed_in_place_save <file> <copy> <new contents> <bytes>
//
// The folder of <file> must admit no new file; <new contents> names a file that holds them.
// The exit code is 2 for wrong arguments and 3 when the save ended without being killed.

#include "catalogue/atomicfile.h"
#include "catalogue/jsonreader.h"

#include <QFile>
#include <QString>

#include <csignal>

namespace {

qint64 kill_at = 0;

bool write_then_die(QFile& file, const QByteArray& bytes, QString*)
{
    qint64 written = 0;
    while (written < qMin<qint64>(kill_at, bytes.size())) {
        const qint64 step = file.write(bytes.constData() + written, qMin<qint64>(kill_at, bytes.size()) - written);
        if (step <= 0)
            break;
        written += step;
    }
    std::raise(SIGKILL);
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    QFile contents(QString::fromLocal8Bit(argv[3]));
    bool number = false;
    kill_at = QByteArray(argv[4]).toLongLong(&number);
    if (!contents.open(QIODevice::ReadOnly) || !number)
        return 2;
    set_in_place_writer_for_tests(write_then_die);
    InPlaceCopy copy(QString::fromLocal8Bit(argv[2]), is_json_object);
    QString error;
    replace_file(QString::fromLocal8Bit(argv[1]), contents.readAll(), &error, &copy);
    return 3;
}
