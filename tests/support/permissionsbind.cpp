/*
 * On Linux, lowers the calling thread's effective DAC override capabilities with raw capget and
 * capset calls while the object lives. The destructor raises them again from the permitted set,
 * but only if the constructor lowered them. On other systems every member does nothing, and
 * binds() reports true.
 */
#include "support/permissionsbind.h"

#ifdef __linux__
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#define TARNIVO_HAS_CAPABILITIES 1
#else
#define TARNIVO_HAS_CAPABILITIES 0
#endif

#if TARNIVO_HAS_CAPABILITIES
namespace {

// The capabilities that let root read, write and enter what the permissions forbid.
constexpr unsigned OVERRIDES[] = {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER};

bool read_capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool write_capabilities(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0; // this thread only
}

bool has_override()
{
    __user_cap_data_struct data[2]{};
    if (!read_capabilities(data))
        return false;
    for (const unsigned cap : OVERRIDES) {
        // Version 3 spreads the capability bits over two 32-bit words: cap / 32 picks the word and
        // cap % 32 the bit. A capability numbered 33, for example, is bit 1 of data[1].
        if (data[cap / 32].effective & (1u << (cap % 32)))
            return true;
    }
    return false;
}

// Raises or lowers the overrides in the effective set; the permitted set keeps them.
bool set_overrides(bool on)
{
    __user_cap_data_struct data[2]{};
    if (!read_capabilities(data))
        return false;
    for (const unsigned cap : OVERRIDES) {
        const unsigned bit = 1u << (cap % 32);
        // Only bits still in the permitted set are raised, because the kernel refuses an effective
        // bit that is not permitted.
        if (on)
            data[cap / 32].effective |= data[cap / 32].permitted & bit;
        else
            data[cap / 32].effective &= ~bit;
    }
    return write_capabilities(data);
}

} // namespace
#endif

PermissionsBind::PermissionsBind()
{
#if TARNIVO_HAS_CAPABILITIES
    // Only a thread that holds an override lowers it. For an ordinary user, lowered_ stays false
    // and the destructor leaves the capabilities alone.
    if (has_override())
        lowered_ = set_overrides(false);
#endif
}

PermissionsBind::~PermissionsBind()
{
#if TARNIVO_HAS_CAPABILITIES
    if (lowered_)
        set_overrides(true);
#endif
}

bool PermissionsBind::binds()
{
#if TARNIVO_HAS_CAPABILITIES
    return !has_override();
#else
    return true;
#endif
}
