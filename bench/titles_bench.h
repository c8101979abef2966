#pragma once

class AppInstaller;

// A tab that lists many category titles which the catalogue lacks, beside as many categories
// that no tab lists: the rebuild must find (or not find) each title without walking every
// category, so its time grows with the size of the catalogue and not with its square.
void run_titles_bench(AppInstaller& window);
