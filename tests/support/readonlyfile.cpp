/*
 * Saves the permissions of a file and its folder, makes both read-only and restores them in the
 * destructor, the folder first and then the file. When a probe file can still be created in the
 * folder, permissions do not bind, and a FileSizeLimit of 0 takes over until the destructor
 * releases it first.
 */
#include "support/readonlyfile.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr QFileDevice::Permissions READ_ONLY = QFileDevice::ReadOwner | QFileDevice::ReadUser |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther;

} // namespace

ReadOnlyFile::ReadOnlyFile(const QString& path)
    : path_(path)
    , folder_(QFileInfo(path).absolutePath())
    , file_permissions_(QFile::permissions(path))
    , folder_permissions_(QFile::permissions(folder_))
{
    QFile::setPermissions(path_, READ_ONLY);
    // The folder keeps owner execute, so the file inside can still be reached and read.
    QFile::setPermissions(folder_, READ_ONLY | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    QFile probe(folder_ + QStringLiteral("/.write-probe"));
    if (probe.open(QIODevice::WriteOnly)) { // the permissions do not bind this process
        probe.close();
        probe.remove();
        limit_ = std::make_unique<FileSizeLimit>(0);
    }
}

ReadOnlyFile::~ReadOnlyFile()
{
    limit_.reset();
    QFile::setPermissions(folder_, folder_permissions_);
    QFile::setPermissions(path_, file_permissions_);
}
