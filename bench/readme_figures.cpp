// Rewriting the figures section of bench/README.md.
#include "readme_figures.hpp"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string_view>

// Only the first begin and the first end marker are looked up, and the end must not come before
// the begin. For example, "<!-- /figures -->x<!-- figures -->" finds the end at 0 and the begin at
// 18, so it throws rather than cutting the README.
std::string with_figures(const std::string& readme, const std::string& section) {
    const auto begin = readme.find(k_figures_begin);
    const auto end = readme.find(k_figures_end);
    if (begin == std::string::npos || end == std::string::npos || end < begin)
        throw std::runtime_error(std::string("the README has no ") + k_figures_begin + " ... " + k_figures_end +
                                 " section");
    // Searching again from one past each first match finds any second copy of either marker, so
    // two sections are refused instead of being replaced as one span that covers both.
    if (readme.find(k_figures_begin, begin + 1) != std::string::npos ||
        readme.find(k_figures_end, end + 1) != std::string::npos)
        throw std::runtime_error("the README has more than one figures section");
    std::string body = section;
    // The added newline keeps the end marker at the start of its own line. An empty section stays
    // empty, which leaves the two markers on adjacent lines.
    if (!body.empty() && body.back() != '\n') body += '\n';
    const auto after_begin = begin + std::string_view(k_figures_begin).size();
    // The newline after the begin marker falls inside the dropped span and is put back here. The
    // end marker and everything after it are kept byte for byte, so running this again with the
    // same section gives the same text.
    return readme.substr(0, after_begin) + "\n" + body + readme.substr(end);
}

void write_figures(const std::filesystem::path& path, const std::string& section) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    const std::string readme{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // The new text is built before the file is reopened with truncation, so a README without one
    // whole section throws and is left as it was.
    const std::string updated = with_figures(readme, section);
    in.close();
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << updated;
    // Only a failed flush is reported, which covers both opening and writing, since a stream that
    // failed to open fails on every later operation.
    if (!out.flush()) throw std::runtime_error("cannot write " + path.string());
}
