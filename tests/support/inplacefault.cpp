/*
 * Installs, through set_in_place_writer_for_tests, a writer that stops at a chosen byte, and keeps
 * its settings in one file-wide Fault that the constructor resets and the destructor unhooks.
 * Because that state is shared, a second live InPlaceFault would overwrite the first one's
 * settings.
 */
#include "support/inplacefault.h"

#include "catalogue/atomicfile.h"

#include <QFile>
#include <QString>

#include <cerrno>

namespace {

struct Fault {
    qint64 from_byte = 0;
    bool for_good = false;
    bool spent = false;
    int writes = 0;
} fault;

bool write_up_to(QFile& file, const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const qint64 step = file.write(data + written, size - written);
        // A step of zero or less means QFile wrote nothing, so the loop stops here instead of
        // spinning.
        if (step <= 0)
            return false;
        written += step;
    }
    return true;
}

bool faulty_write(QFile& file, const QByteArray& bytes, QString* error)
{
    ++fault.writes;
    // For example, with from_byte 10, a 25-byte write stops after 10 bytes and fails, while an
    // 8-byte write goes through whole. Once the fault is spent, every write goes through whole.
    const qint64 whole = fault.spent ? bytes.size() : qMin<qint64>(bytes.size(), fault.from_byte);
    if (!write_up_to(file, bytes.constData(), whole)) {
        *error = file.errorString();
        return false;
    }
    if (whole == bytes.size())
        return true;
    // Without for_good, the fault is spent after the first short write, so writing back the
    // previous contents succeeds.
    fault.spent = !fault.for_good;
    *error = qt_error_string(EIO);
    return false;
}

} // namespace

InPlaceFault::InPlaceFault(qint64 from_byte, bool for_good)
{
    fault = Fault{from_byte, for_good, false, 0};
    set_in_place_writer_for_tests(faulty_write);
}

InPlaceFault::~InPlaceFault()
{
    set_in_place_writer_for_tests(nullptr);
}

int InPlaceFault::writes() const
{
    return fault.writes;
}
