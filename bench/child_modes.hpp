// The programs the bench starts as children, each reporting on file descriptor 3.
#pragma once

// The program as run_viewer() builds it; reports "ready" once the start-up handler has
// returned, then its window's facts. With a hold it then runs at the 1 ms period for
// that many seconds and reports its memory before ending; without, it ends at once.
int ready_child(double hold_seconds);

// The least a window with the same renderer takes: hidden, renderer, shown, focused;
// reports "ready" on gaining the focus. With a hold it then clears and presents every
// millisecond for that many seconds and reports its memory.
int empty_window_child(double hold_seconds);

// The program at the 1 ms period for `seconds`; reports the ticks, the presents and the
// tick intervals.
int ticks_child(double seconds);

// The program at the 1 ms period, timing each key that steps the frame from its handler
// to the present showing the step; ends after `presses` of them.
int keys_child(int presses);

// The program exactly as shipped, plus a "second" line each second with the ticks in it.
int program_child();
