#include "app/processexit.h"

#include <cstdio>
#include <cstdlib>

namespace {

std::function<void(int)>& terminate_handler()
{
    static std::function<void(int)> handler;
    return handler;
}

} // namespace

void terminate_process(int code)
{
    if (terminate_handler())
        terminate_handler()(code);
    std::fflush(stdout);
    std::fflush(stderr);
    // No destructors: windows, threads and the event loop may still be running, and the
    // program is ending because it cannot go on.
    std::_Exit(code);
}

void set_terminate_handler(std::function<void(int)> handler)
{
    terminate_handler() = std::move(handler);
}
