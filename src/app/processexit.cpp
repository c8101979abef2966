#include "app/processexit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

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

void end_process_after(int code, int delay_ms)
{
    std::thread([code, delay_ms] {
        std::this_thread::sleep_for(std::chrono::milliseconds(delay_ms));
        std::fprintf(stderr, "Tarnivo: Hintergrundarbeit hing noch, das Programm wurde nach %d ms beendet\n", delay_ms);
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }).detach();
}

void set_terminate_handler(std::function<void(int)> handler)
{
    terminate_handler() = std::move(handler);
}
