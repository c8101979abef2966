/*
 * Closes a folder to new files while the object lives, by chattr +i or by removing write bits. The
 * destructor reopens it and puts back the permissions read at construction. After closing, the
 * constructor tries to create a probe file; refuses_ is true only when that fails.
 */
#include "support/closedfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>

ClosedFolder::ClosedFolder(const QString& folder, By by)
    : folder_(folder)
    , by_(by)
    , permissions_(QFile::permissions(folder))
{
    if (by_ == By::Immutable) {
        // immutable_ is set only when chattr exits with 0, so the destructor undoes only what took
        // hold.
        immutable_ = QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), folder_}) == 0;
    } else {
        // Keeps read and execute bits for everyone and drops every write bit.
        QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadUser
                                           | QFileDevice::ExeUser | QFileDevice::ReadOther | QFileDevice::ExeOther);
        bind_ = std::make_unique<PermissionsBind>();
    }
    QFile probe(QDir(folder_).filePath(QStringLiteral("probe.tmp")));
    refuses_ = !probe.open(QIODevice::WriteOnly);
    if (!refuses_) {
        probe.close();
        // A probe that could be made is removed, so the folder's contents stay as they were.
        probe.remove();
    }
}

ClosedFolder::~ClosedFolder()
{
    // The bind is released before the permissions are restored.
    bind_.reset();
    if (immutable_)
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), folder_});
    QFile::setPermissions(folder_, permissions_);
}
