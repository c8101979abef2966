#pragma once

#include <QtGlobal>

// While it lives, a write over a file in place meets an input/output error at byte
// `from_byte` of the file and writes nothing from there on: only the first write that gets
// that far (the new contents) or, `for_good`, every one (the previous contents written back
// too), as on a drive that dropped out. Writes that end before that byte go through.
class InPlaceFault {
public:
    InPlaceFault(qint64 from_byte, bool for_good);
    ~InPlaceFault();
    InPlaceFault(const InPlaceFault&) = delete;
    InPlaceFault& operator=(const InPlaceFault&) = delete;

    int writes() const; // how many writes over a file in place began while it lived
};
