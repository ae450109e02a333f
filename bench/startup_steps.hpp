// The program's start-up taken apart, to show where the time to ready goes.
#pragma once

// Repeats SdlRuntime's start-up step by step on the same renderer (decoding on every
// core meanwhile, the window, the renderer, a texture per frame, showing and focusing
// it, the first present) and reports "steps" with the monotonic time at the end of each.
int startup_steps_child();
