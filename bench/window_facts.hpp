// What a child tells its parent about its window: the renderer behind it and its X id.
#pragma once

#include <string>

struct SDL_Renderer;
struct SDL_Window;

// The window holding the keyboard focus, which in these programs is their only window.
SDL_Window* focused_window();

// "renderer <name> window <X id>" for the parent to read.
std::string window_facts(SDL_Window* window);
