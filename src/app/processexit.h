#pragma once

#include <functional>

// Ends the process at once with `code`: nothing of the caller runs afterwards. Used after
// the catalogue's error box, when the program cannot go on without its catalogue.
[[noreturn]] void terminate_process(int code);

// Test seam: the handler runs instead of ending the process and must not return (a test
// throws from it). An empty function restores the real end.
void set_terminate_handler(std::function<void(int code)> handler);
