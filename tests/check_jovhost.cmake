# Runs the demo host on the sample job with a screenshot and checks that the picture was written.
file(REMOVE ${SCREENSHOT})
get_filename_component(dir ${SCREENSHOT} DIRECTORY)
# The sample job as the demo host copies it into its work folder (afresh, so that each run starts
# alike).
execute_process(COMMAND ${JOVHOST} --offscreen --reset-work --user ${dir}/jovhost_user --screenshot ${SCREENSHOT}
                RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "jovhost exited with ${rc}")
endif()
if(NOT EXISTS ${SCREENSHOT})
  message(FATAL_ERROR "jovhost wrote no screenshot ${SCREENSHOT}")
endif()
file(SIZE ${SCREENSHOT} size)
message(STATUS "screenshot ${SCREENSHOT}: ${size} bytes")
