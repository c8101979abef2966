#pragma once

class AppInstaller;

// One keystroke in the search field over 5,000 entries, until its rows are on screen, against
// building the same header labels and bare rows in a hidden container and showing it.
void run_search_bench(AppInstaller& window);
