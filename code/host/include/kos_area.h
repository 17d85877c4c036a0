// A board area of the editor library, in internal length units.
#pragma once

struct area {
    int x1, y1, x2, y2;
};
