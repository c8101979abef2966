#pragma once

class AppInstaller;

// One move of the scroll bar to the end of about 2,000 rows, in a tab and in the search results,
// against a search keystroke that hits about 20 entries.
void run_jump_bench(AppInstaller& window);
