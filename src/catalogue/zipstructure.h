#pragma once

#include <QString>

#include <optional>

class QIODevice;

// A ZIP reader finds an archive's end record by searching backwards and trusts what it says;
// an archive cut short, lengthened or patched can still be opened, and other tools then show
// other contents. A backup is refused unless its structure checks out as a whole: the end
// record ends the file, the central directory stands exactly where the end record says and
// holds exactly the records it counts, each well formed, and each member's local header sits
// before the directory with the same name as its directory record.
//
// Why the archive read from `archive` (open for reading, positioned anywhere) does not check
// out, or nothing when it does.
std::optional<QString> zip_structure_problem(QIODevice& archive);
