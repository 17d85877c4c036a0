list(APPEND JOV_SOURCES model/jov_types.h)
