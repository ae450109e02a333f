// Rewriting the figures section of the bench's README.
#include <gtest/gtest.h>

#include <stdexcept>

#include "readme_figures.hpp"

namespace {

TEST(WithFigures, ReplacesOnlyWhatLiesBetweenTheMarkers) {
    const std::string readme =
        "# Bench\n\nprose before\n\n<!-- figures -->\nold table\nold line\n<!-- /figures -->\n\nprose after\n";
    EXPECT_EQ(with_figures(readme, "| new | table |\n"),
              "# Bench\n\nprose before\n\n<!-- figures -->\n| new | table |\n<!-- /figures -->\n\nprose after\n");
    // The section keeps the end marker on a line of its own, and a second run gives the same.
    const std::string once = with_figures(readme, "no newline at the end");
    EXPECT_EQ(once,
              "# Bench\n\nprose before\n\n<!-- figures -->\nno newline at the end\n<!-- /figures -->\n\nprose after\n");
    EXPECT_EQ(with_figures(once, "no newline at the end"), once);
}

TEST(WithFigures, RefusesAReadmeWithoutOneWholeSection) {
    const char* cases[] = {
        "no markers at all\n",
        "<!-- figures -->\nonly the start\n",
        "only the end\n<!-- /figures -->\n",
        "<!-- /figures -->\nend before start\n<!-- figures -->\n",
        "<!-- figures -->\na\n<!-- /figures -->\n<!-- figures -->\nb\n<!-- /figures -->\n",
    };
    for (const char* readme : cases) EXPECT_THROW(with_figures(readme, "x\n"), std::runtime_error) << readme;
}

}  // namespace
