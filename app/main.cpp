// The engine animation viewer.
#include "viewer.hpp"

int main() { return run_viewer(embedded_frame); }
