#include "gui_color.h"

// The stand-in's colour values are RGB values already.
unsigned int getRgb(int colour, int* r, int* g, int* b) {
    const unsigned int rgb = static_cast<unsigned int>(colour) & 0xffffffu;
    if (r) *r = static_cast<int>((rgb >> 16) & 0xff);
    if (g) *g = static_cast<int>((rgb >> 8) & 0xff);
    if (b) *b = static_cast<int>(rgb & 0xff);
    return rgb;
}
