// The result window's designer form (jov_resview.ui), built by uic.
#pragma once

#include "ui_jov_resview.h"
