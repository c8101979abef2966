#pragma once

class AppInstaller;

// load_settings and save_settings with 5,000 marks against parsing (or writing) the same
// marks with one hash lookup each.
void run_settings_bench(AppInstaller& window);
