/*
 * Lowers the soft RLIMIT_FSIZE while the object lives and sets SIGXFSZ to be ignored, so writes
 * past the limit return an error instead of ending the process. The destructor restores the old
 * soft limit and signal handler. Without sys/resource.h it does nothing and available() returns
 * false.
 */
#include "filesizelimit.h"

#if __has_include(<sys/resource.h>)
#include <csignal>
#include <sys/resource.h>
#define TARNIVO_HAS_RLIMIT 1
#else
#define TARNIVO_HAS_RLIMIT 0
#endif

bool FileSizeLimit::available()
{
    return TARNIVO_HAS_RLIMIT;
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
#if TARNIVO_HAS_RLIMIT
    rlimit limit{};
    // When the limit cannot be read, nothing is changed and active_ stays false.
    if (getrlimit(RLIMIT_FSIZE, &limit) != 0)
        return;
    previous_ = static_cast<qint64>(limit.rlim_cur);
    // Without this the first write beyond the limit would end the process (SIGXFSZ).
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    // Only the soft limit changes. If setrlimit fails, active_ stays false while SIGXFSZ stays
    // ignored until destruction.
    active_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
#else
    Q_UNUSED(bytes);
#endif
}

FileSizeLimit::~FileSizeLimit()
{
#if TARNIVO_HAS_RLIMIT
    if (active_) {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = static_cast<rlim_t>(previous_);
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The handler is put back only when the earlier std::signal call succeeded.
    if (previous_handler_ != SIG_ERR)
        std::signal(SIGXFSZ, previous_handler_);
#endif
}
