#pragma once

#include <functional>

// Ends the process at once with `code`: nothing of the caller runs afterwards. Used after
// the catalogue's error box, when the program cannot go on without its catalogue.
[[noreturn]] void terminate_process(int code);

// Ends the process with `code` once `delay_ms` have passed, unless it has ended by then, with
// a console line that says so. Armed when the window has closed and saved what it keeps: from
// then on nothing may keep the process alive, not even work the program cannot interrupt
// (the system's name lookup waits out its own time-outs).
void end_process_after(int code, int delay_ms);

// Test seam: the handler runs instead of ending the process and must not return (a test
// throws from it). An empty function restores the real end.
void set_terminate_handler(std::function<void(int code)> handler);
