# The dashboard, its area pages and their result trees, and the flag filter menu.
list(APPEND JOV_SOURCES
  dashboard/jov_pageservices.h
  dashboard/jov_jovdb.cpp dashboard/jov_jovdb.h dashboard/jov_jovdb.ui
  dashboard/jov_aares.cpp dashboard/jov_aares.h dashboard/jov_aares.ui
  dashboard/jov_res.cpp dashboard/jov_res.h dashboard/jov_res.ui
  dashboard/jov_flagfiltermenu.cpp dashboard/jov_flagfiltermenu.h
)
