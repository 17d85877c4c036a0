# The dashboard and its flag filter menu.
list(APPEND JOV_SOURCES
  dashboard/jov_jovdb.cpp dashboard/jov_jovdb.h
  dashboard/jov_flagfiltermenu.cpp dashboard/jov_flagfiltermenu.h
)
