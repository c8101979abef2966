#pragma once

// While it lives, file permissions bind the calling thread even when the test runs as root:
// the rights to pass over them are set aside and taken up again at the end. Elsewhere, or
// where they cannot be set aside, nothing changes; binds() tells which.
class PermissionsBind {
public:
    PermissionsBind();
    ~PermissionsBind();
    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

    static bool binds(); // whether permissions bind the calling thread now

private:
    bool lowered_ = false;
};
