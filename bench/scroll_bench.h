#pragma once

class AppInstaller;

// Scrolling down the first tab of 2,000 entries, whose rows are built on the way, against the
// same scrolling with every row built and against building the same rows bare.
void run_scroll_bench(AppInstaller& window);
