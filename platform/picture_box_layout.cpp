// Window positions in Picture1's scale.
#include "picture_box_layout.hpp"

ScalePoint picture_scale_point(int client_x, int client_y) {
    // Whole twips first, exact in double for any position, then one division, so each
    // coordinate rounds once to double before it rounds to single.
    double column = static_cast<double>(client_x) - k_picture_border;
    double row = static_cast<double>(client_y) - k_picture_border;
    return {static_cast<float>(column * 15 / 1000), static_cast<float>(row * 25 / 1000)};
}
