list(APPEND JOV_SOURCES
  bridge/jov_boundary.h
  bridge/jov_check.cpp bridge/jov_check.h
  bridge/jov_exports.h
  bridge/jov_msgbox.cpp bridge/jov_msgbox.h
  bridge/jov_proxy.cpp bridge/jov_proxy.h
  bridge/jov_proxy_windows.cpp
  bridge/jov_status.h
)
