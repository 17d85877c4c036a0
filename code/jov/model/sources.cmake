list(APPEND JOV_SOURCES
  model/jov_types.h
  model/jov_iresultwindow.h
  model/jov_resultfilterstate.h
  model/jov_diman.cpp model/jov_diman.h
  model/jov_resviewitemdata.cpp model/jov_resviewitemdata.h
  model/jov_resviewitem.cpp model/jov_resviewitem.h
  model/jov_datamodel.cpp model/jov_datamodel.h
  model/jov_resviewfilterproxy.cpp model/jov_resviewfilterproxy.h
)
# Assessment areas and their store.
list(APPEND JOV_SOURCES model/jov_aaman.h model/jov_aaman.cpp model/jov_aaman_store.cpp)
