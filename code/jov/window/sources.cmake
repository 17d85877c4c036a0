list(APPEND JOV_SOURCES
  window/jov_resview_dfm2.cpp window/jov_resview_dfm2.h
)
# The result window's form, translator, resources, layout tables, settings and shortcuts.
list(APPEND JOV_SOURCES
  window/jov_resview.ui window/jov_resview_form.h
  window/jov_translator.cpp window/jov_translator.h
)
list(APPEND JOV_SOURCES
  window/jov_resview_resources.cpp window/jov_resview_resources.h
  window/jov_resview_layout.cpp window/jov_resview_layout.h
  window/jov_resview_settings.cpp window/jov_resview_settings.h
  window/jov_resview_shortcuts.cpp window/jov_resview_shortcuts.h
)
# The result window itself, split by concern.
list(APPEND JOV_SOURCES
  window/jov_resview.cpp window/jov_resview.h
  window/jov_resview_loading.cpp
  window/jov_resview_actions.cpp
  window/jov_resview_services.cpp
  window/jov_resview_measurements.cpp
)
