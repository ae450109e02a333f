// The figures of a run.
#include "figures.hpp"

#include <cstdio>
#include <utility>

// Prints and flushes at once, so a figure shows up even if a later measurement throws; goal and
// verdict stay empty in the table.
void Figures::add(std::string measurement, std::string figure) {
    std::printf("  %s: %s\n", measurement.c_str(), figure.c_str());
    std::fflush(stdout);
    rows_.push_back({std::move(measurement), std::move(figure), {}, {}});
}

void Figures::add(std::string measurement, std::string figure, std::string goal, bool met) {
    const char* verdict = met ? "met" : "MISSED";
    std::printf("  %s: %s   goal %s -> %s\n", measurement.c_str(), figure.c_str(), goal.c_str(), verdict);
    std::fflush(stdout);
    rows_.push_back({std::move(measurement), std::move(figure), std::move(goal), verdict});
}

std::string Figures::table() const {
    std::string text = "| measurement | figure | goal | met/MISSED |\n| --- | --- | --- | --- |\n";
    // Rows with no goal keep their goal and verdict cells blank; "MISSED" is wrapped in ** so a
    // missed goal shows in bold.
    for (const Figure& row : rows_)
        text += "| " + row.measurement + " | " + row.figure + " | " + row.goal + " | " +
                (row.verdict == "met" || row.verdict.empty() ? row.verdict : "**" + row.verdict + "**") + " |\n";
    return text;
}

std::string fixed(double value, int decimals) {
    char text[64];
    // snprintf cuts the text at the 64-byte buffer rather than writing past it.
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}
