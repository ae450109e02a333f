// The figures section of bench/README.md, which each run of the bench rewrites.
#pragma once

#include <filesystem>
#include <string>

inline constexpr const char* k_figures_begin = "<!-- figures -->";
inline constexpr const char* k_figures_end = "<!-- /figures -->";

// `readme` with everything between the two markers replaced by `section`, the markers kept
// on lines of their own. Throws when the markers are missing or out of order, so that a
// hand-edited README is never cut short.
std::string with_figures(const std::string& readme, const std::string& section);

// Rewrites the figures section of the file at `path`; throws when it cannot.
void write_figures(const std::filesystem::path& path, const std::string& section);
