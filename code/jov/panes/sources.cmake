# The layer stack-up, the board view keys and the board navigator.
list(APPEND JOV_SOURCES
  panes/jov_paneservices.h panes/jov_panetext.h
  panes/jov_lyrs.cpp panes/jov_lyrs.h panes/jov_lyrs.ui
  panes/jov_bview.cpp panes/jov_bview.h panes/jov_bview.ui
  panes/jov_bnav.cpp panes/jov_bnav.h panes/jov_bnav.ui
)
