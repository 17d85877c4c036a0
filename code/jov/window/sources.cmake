list(APPEND JOV_SOURCES
  window/jov_resview_dfm2.cpp window/jov_resview_dfm2.h
)
# The result window's form, translator, resources, layout tables, settings and shortcuts.
list(APPEND JOV_SOURCES
  window/jov_resview.ui window/jov_resview_form.h
  window/jov_translator.cpp window/jov_translator.h
)
