#pragma once

#include "support/permissionsbind.h"

#include <QFileDevice>
#include <QString>

#include <memory>

// While it lives, the folder admits no new file while the files in it may still be written:
// it is made immutable (chattr +i, which binds root too, and other processes), or read-only
// for this thread. refuses_new_files() tells whether that took hold; the test skips when not.
class ClosedFolder {
public:
    enum class By { Immutable, Permissions };
    explicit ClosedFolder(const QString& folder, By by);
    ~ClosedFolder();
    ClosedFolder(const ClosedFolder&) = delete;
    ClosedFolder& operator=(const ClosedFolder&) = delete;

    bool refuses_new_files() const { return refuses_; }

private:
    QString folder_;
    By by_;
    QFileDevice::Permissions permissions_;
    bool immutable_ = false;
    std::unique_ptr<PermissionsBind> bind_;
    bool refuses_ = false;
};
