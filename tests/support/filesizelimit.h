#pragma once

#include <QtGlobal>

// While it lives, every write that would make a file of this process larger than `bytes`
// fails the way it does on a full disk. Lets a test cut a write short even as root.
class FileSizeLimit {
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // False where the system offers no such limit; the test then skips.
    static bool available();

private:
    bool active_ = false;
    qint64 previous_ = -1;
    void (*previous_handler_)(int) = nullptr;
};
