// Drawing Picture1 into the window's surface.
#pragma once

struct SDL_Surface;
class FramePicture;

// Picture1 with no picture: the background and the sunken border around the inner area.
void draw_picture_box(SDL_Surface* window);

// The inner area: `frame` unscaled at its top-left corner and clipped to it, or the
// background where there is no frame or the frame falls short of the inner area.
// `under` is the frame drawn there last, or null when that was not a frame: only what
// differs between the two is copied.
void draw_inner_area(SDL_Surface* window, const FramePicture* frame, const FramePicture* under);
