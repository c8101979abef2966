#pragma once

// Reading one JSON object of 120,000 members with the program's reader against parsing the
// same text with nlohmann/json alone; prints its figures as a ratio to that floor.
void run_json_reading_bench();
