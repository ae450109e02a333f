// Where the window opens on the screen.
#pragma once

struct ScreenArea {
    int x, y, width, height;
};

struct WindowPlace {
    int x, y;
};

// Centred on `screen`, as SDL centres a window; along a side where the window is larger
// than the screen it starts at the screen's edge instead, so that its top-left corner,
// and with it the caption, stays on the screen.
constexpr WindowPlace window_place(ScreenArea screen, int width, int height) {
    auto along = [](int start, int room, int size) { return room > size ? start + (room - size) / 2 : start; };
    return {along(screen.x, screen.width, width), along(screen.y, screen.height, height)};
}
