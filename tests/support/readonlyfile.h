#pragma once

#include "support/filesizelimit.h"

#include <QFileDevice>
#include <QString>

#include <memory>

// While it lives, the file cannot be replaced: the file and its folder are read-only. Where
// permissions do not bind (a test run as root), every write that would grow a file fails
// instead, the way it does on a full disk.
class ReadOnlyFile {
public:
    explicit ReadOnlyFile(const QString& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

private:
    QString path_;
    QString folder_;
    QFileDevice::Permissions file_permissions_;
    QFileDevice::Permissions folder_permissions_;
    std::unique_ptr<FileSizeLimit> limit_;
};
