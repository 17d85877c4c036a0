list(APPEND JOV_SOURCES
  bridge/jov_boundary.h
  bridge/jov_check.cpp bridge/jov_check.h
  bridge/jov_commands.cpp bridge/jov_commands.h
  bridge/jov_dm.cpp bridge/jov_dm.h bridge/jov_dm_common.h
  bridge/jov_dm_actions.cpp
  bridge/jov_dm_nets.cpp
  bridge/jov_exports.h
  bridge/jov_msgbox.cpp bridge/jov_msgbox.h
  bridge/jov_net_services.cpp
  bridge/jov_proxy.cpp bridge/jov_proxy.h
  bridge/jov_proxy_windows.cpp
  bridge/jov_status.h
)
