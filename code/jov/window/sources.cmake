list(APPEND JOV_SOURCES
  window/jov_resview_dfm2.cpp window/jov_resview_dfm2.h
)
