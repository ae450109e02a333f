// The figures of a run: printed as they come, and gathered into a Markdown table.
#pragma once

#include <string>
#include <vector>

struct Figure {
    std::string measurement;
    std::string figure;
    std::string goal;     // empty: none
    std::string verdict;  // "met", "MISSED", or empty without a goal
};

class Figures {
public:
    void add(std::string measurement, std::string figure);
    void add(std::string measurement, std::string figure, std::string goal, bool met);

    // | measurement | figure | goal | met/MISSED |, one row a figure.
    std::string table() const;

private:
    std::vector<Figure> rows_;
};

// `value` with `decimals` digits after the point.
std::string fixed(double value, int decimals = 1);
