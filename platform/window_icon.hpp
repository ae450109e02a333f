// The program's icon: a small picture of a plain window.
#pragma once

struct SDL_Surface;

// A 32 x 32 icon surface that the caller frees with SDL_FreeSurface; null if SDL cannot make one.
SDL_Surface* make_window_icon();
