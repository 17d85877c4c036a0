# The icons come from the Breeze icon theme (breeze-icon-theme, installed by scripts/setup.sh):
# the icon maker renders the SVGs that icon_map.txt names at build time; rcc packs its output into
# binary resource files that the result window registers from "<install>/all/" at run time.
find_package(Qt5 5.15 REQUIRED COMPONENTS Svg)
set(JOV_ICON_THEME_DIR /usr/share/icons/breeze CACHE PATH "Breeze icon theme folder")
if(NOT EXISTS ${JOV_ICON_THEME_DIR}/actions)
  message(FATAL_ERROR "No Breeze icons at ${JOV_ICON_THEME_DIR}: run scripts/setup.sh (breeze-icon-theme)")
endif()
set(JOV_ICON_MAP ${CMAKE_CURRENT_SOURCE_DIR}/resources/icon_map.txt)
add_executable(jov_make_icons ${CMAKE_CURRENT_SOURCE_DIR}/resources/make_icons.cpp)
target_link_libraries(jov_make_icons PRIVATE Qt5::Gui Qt5::Svg)

set(JOV_RESOURCE_FILES)
foreach(collection jov_resview vwr_baseview dfm2)
  set(qrc ${CMAKE_CURRENT_SOURCE_DIR}/resources/${collection}.qrc)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/resources/${collection})
  set(rcc_file ${JOV_INSTALL_DIR}/all/${collection}_qrc.rcc)
  add_custom_command(OUTPUT ${rcc_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work} ${JOV_INSTALL_DIR}/all
    # The icons at 1x, 2x and 3x, and the collection that lists them all, into the work folder.
    COMMAND jov_make_icons ${qrc} ${work} ${JOV_ICON_MAP} ${JOV_ICON_THEME_DIR}
    COMMAND Qt5::rcc -binary ${work}/${collection}.qrc -o ${rcc_file}
    DEPENDS ${qrc} ${JOV_ICON_MAP} jov_make_icons
    COMMENT "Rendering and packing ${collection}_qrc.rcc"
    VERBATIM)
  list(APPEND JOV_RESOURCE_FILES ${rcc_file})
endforeach()
add_custom_target(jov_resources ALL DEPENDS ${JOV_RESOURCE_FILES})
add_dependencies(jov_resources jov_install_tree)
add_dependencies(jov jov_resources)

# The sample install's category pictures, rendered into the install tree.
set(JOV_CATEGORY_ICONS ${CMAKE_CURRENT_SOURCE_DIR}/resources/category_icons.txt)
set(JOV_CATEGORY_ICONS_STAMP ${CMAKE_CURRENT_BINARY_DIR}/resources/category_icons.stamp)
add_custom_command(OUTPUT ${JOV_CATEGORY_ICONS_STAMP}
  COMMAND jov_make_icons - ${JOV_INSTALL_DIR}/erfem/resources/icons/Categories ${JOV_CATEGORY_ICONS}
          ${JOV_ICON_THEME_DIR} 96
  COMMAND ${CMAKE_COMMAND} -E touch ${JOV_CATEGORY_ICONS_STAMP}
  DEPENDS ${JOV_CATEGORY_ICONS} jov_make_icons
  COMMENT "Rendering the sample category pictures"
  VERBATIM)
add_custom_target(jov_category_icons ALL DEPENDS ${JOV_CATEGORY_ICONS_STAMP})

# The sample install's product logo, which the report header shows.
set(JOV_PIXMAPS ${CMAKE_CURRENT_SOURCE_DIR}/resources/pixmaps.txt)
set(JOV_PIXMAPS_STAMP ${CMAKE_CURRENT_BINARY_DIR}/resources/pixmaps.stamp)
add_custom_command(OUTPUT ${JOV_PIXMAPS_STAMP}
  COMMAND jov_make_icons - ${JOV_INSTALL_DIR}/all/pixmaps ${JOV_PIXMAPS} ${JOV_ICON_THEME_DIR} 128
  COMMAND ${CMAKE_COMMAND} -E touch ${JOV_PIXMAPS_STAMP}
  DEPENDS ${JOV_PIXMAPS} jov_make_icons
  COMMENT "Rendering the sample install's product logo"
  VERBATIM)
add_custom_target(jov_pixmaps ALL DEPENDS ${JOV_PIXMAPS_STAMP})
add_dependencies(jov_pixmaps jov_install_tree)
add_dependencies(jov_resources jov_pixmaps)
add_dependencies(jov_category_icons jov_install_tree)
add_dependencies(jov_resources jov_category_icons)
