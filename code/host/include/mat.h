// Host geometry library: contours.
#pragma once

#include "host_api.h"

struct MatContour;

HOST_EXTERN_C {
    // 0 a closed outline, 1 an empty contour.
    HOST_API int mat__cont_get_type(const MatContour* contour);
    HOST_API void mat__cont_free(MatContour * contour);
}
