// Which renderer settings the bare window is given.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "subjects.hpp"

namespace {

using Variables = std::map<std::string, std::string>;
using Settings = std::vector<std::pair<std::string, std::string>>;

// One row: a label for failure messages, the bench's variables, and the pairs expected to be
// added.
struct EnvironmentCase {
    const char* what;
    Variables bench;
    Settings added;
};

// "set empty" checks that a variable present with an empty value still counts as the user's
// choice, because the lookup returns a non-null pointer.
TEST(BareWindowEnvironment, TakesTheSoftwarePathUnlessTheUserChoseOne) {
    const Settings software{{"SDL_RENDER_DRIVER", "software"}, {"SDL_FRAMEBUFFER_ACCELERATION", "0"}};
    const EnvironmentCase cases[] = {
        {"neither set", {}, software},
        {"others set", {{"DISPLAY", ":1"}, {"SDL_VIDEODRIVER", "x11"}}, software},
        {"the driver set", {{"SDL_RENDER_DRIVER", "opengl"}}, {}},
        {"acceleration set", {{"SDL_FRAMEBUFFER_ACCELERATION", "1"}}, {}},
        {"set empty", {{"SDL_RENDER_DRIVER", ""}}, {}},
    };
    for (const auto& c : cases) {
        // Works like getenv over the case's map: null for an absent name, otherwise a pointer into
        // the map, which outlives the call.
        const auto lookup = [&](const char* name) -> const char* {
            const auto it = c.bench.find(name);
            return it == c.bench.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(bare_window_environment(lookup), c.added) << c.what;
    }
}

}  // namespace
