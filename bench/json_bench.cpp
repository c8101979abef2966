// The program's reader keeps member order and the rule for a repeated name (first place, last
// value) on top of nlohmann/json's parser. Reading a settings file whose check marks list one
// id per catalogue entry must stay within a small factor of the bare parser, also for an object
// far larger than any real one.

#include "json_bench.h"

#include "catalogue/jsonreader.h"

#include <QByteArray>
#include <QElapsedTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int MEMBERS = 120000;
constexpr int RUNS = 7;

// {"checkboxes": {"Vendor.App000000": true, ...}}, with every hundredth id written twice.
QByteArray settings_with_many_marks()
{
    QByteArray text("{\"checkboxes\": {");
    for (int member = 0; member < MEMBERS; ++member) {
        const int id = member % 100 == 99 ? member - 50 : member;
        text += QByteArray(member ? ",\n" : "\n") + "\"Vendor.App" + QByteArray::number(id).rightJustified(6, '0')
                + "\": " + (member % 3 ? "true" : "false");
    }
    text += "\n}}";
    return text;
}

template <typename Read>
double median_ms(Read read)
{
    std::vector<double> times;
    for (int run = 0; run < RUNS; ++run) {
        QElapsedTimer timer;
        timer.start();
        read();
        times.push_back(static_cast<double>(timer.nsecsElapsed()) / 1.0e6);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

void run_json_reading_bench()
{
    const QByteArray text = settings_with_many_marks();
    std::size_t read_members = 0;
    std::size_t parsed_members = 0;
    const double read = median_ms([&] {
        read_members = parse_json(text)->get("checkboxes")->members().size();
    });
    const double parsed = median_ms([&] {
        parsed_members = nlohmann::json::parse(text.constBegin(), text.constEnd())["checkboxes"].size();
    });
    std::printf("\nOne object of %d members (%.1f MB), median of %d runs:\n%10s %11s %7s %9s\n", MEMBERS,
                static_cast<double>(text.size()) / 1.0e6, RUNS, "read [ms]", "floor [ms]", "ratio", "members");
    std::printf("%10.1f %11.1f %7.2f %9zu\n", read, parsed, read / parsed, read_members);
    if (read_members != parsed_members)
        std::printf("the reader kept %zu members, the parser %zu\n", read_members, parsed_members);
    std::fflush(stdout);
}
