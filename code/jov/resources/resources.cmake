# The icon painter runs at build time; rcc packs its output into binary resource files that the
# result window registers from "<install>/all/" at run time.
add_executable(jov_make_icons ${CMAKE_CURRENT_SOURCE_DIR}/resources/make_icons.cpp)
target_link_libraries(jov_make_icons PRIVATE Qt5::Gui)

set(JOV_RESOURCE_FILES)
foreach(collection jov_resview vwr_baseview dfm2)
  set(qrc ${CMAKE_CURRENT_SOURCE_DIR}/resources/${collection}.qrc)
  set(work ${CMAKE_CURRENT_BINARY_DIR}/resources/${collection})
  set(rcc_file ${JOV_INSTALL_DIR}/all/${collection}_qrc.rcc)
  add_custom_command(OUTPUT ${rcc_file}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${work} ${JOV_INSTALL_DIR}/all
    COMMAND ${CMAKE_COMMAND} -E copy ${qrc} ${work}/${collection}.qrc
    COMMAND jov_make_icons ${work}/${collection}.qrc ${work}
    COMMAND Qt5::rcc -binary ${work}/${collection}.qrc -o ${rcc_file}
    DEPENDS ${qrc} jov_make_icons
    COMMENT "Drawing and packing ${collection}_qrc.rcc"
    VERBATIM)
  list(APPEND JOV_RESOURCE_FILES ${rcc_file})
endforeach()
add_custom_target(jov_resources ALL DEPENDS ${JOV_RESOURCE_FILES})
add_dependencies(jov_resources jov_install_tree)
add_dependencies(jov jov_resources)
