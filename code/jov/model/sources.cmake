list(APPEND JOV_SOURCES model/jov_types.h)
# Assessment areas and their store.
list(APPEND JOV_SOURCES model/jov_aaman.h model/jov_aaman.cpp model/jov_aaman_store.cpp)
