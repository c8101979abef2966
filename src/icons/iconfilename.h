#pragma once

#include <QString>

// The stem of a file named after a winget id, safe on every file system the program meets:
// path separators, the characters Windows forbids (<>:"/\|?*) and control characters become
// "_", so do dots at either end or next to another dot (no "." or ".." can appear), and a
// name that Windows reserves for a device (CON, NUL, COM1, LPT1, ...) gets a leading "_".
// An id with only ":" to replace gives the same stem as before ("a:b" -> "a_b").
QString safe_file_stem(const QString& app_id);
