# Runs short sessions in the demo host on the sample job and checks their state lines: steps run
# in the order given (a step into the second node, then the first node clicked and two steps into
# it); an unknown action ends the session with its reason and the window still closes; a window
# whose open failed late is closed too.
get_filename_component(dir ${SCREENSHOT} DIRECTORY)
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --screenshot ${SCREENSHOT}
                        --select 1 --trigger actionNext --select 0 --trigger actionNext --trigger actionNext
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "jovhost exited with ${rc}\n${out}\n${err}")
endif()
set(state "page Etch: ([0-9]+) of ([0-9]+) results shown, ([0-9]+) reported, ([0-9]+) viewed; current: ([^\n]*)")
if(NOT out MATCHES "${state}")
  message(FATAL_ERROR "no state line in\n${out}")
endif()
set(shown ${CMAKE_MATCH_1})
set(total ${CMAKE_MATCH_2})
set(current "${CMAKE_MATCH_5}")
# The page opens filtered by the host's lowest displayed severity: some results, never none.
if(total EQUAL 0 OR shown EQUAL 0 OR shown GREATER total)
  message(FATAL_ERROR "the sample page shows ${shown} of ${total} results")
endif()
# The first Next enters the first node at its first result, the second goes on.
if(NOT current MATCHES "^Category: Pad to Pad Spacing -> .* result 2 of [0-9]+$")
  message(FATAL_ERROR "current: ${current}")
endif()

execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --screenshot ${SCREENSHOT}
                        --select 0 --trigger noSuchAction --trigger actionNext
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--trigger noSuchAction: the window has no action noSuchAction")
  message(FATAL_ERROR "an unknown action was not refused (${rc})\n${out}\n${err}")
endif()
# The session stopped there: the node is selected, no result stepped to; the window closed.
if(NOT out MATCHES "current: Category: Pad to Pad Spacing result 0 of [0-9]+\n"
   OR NOT out MATCHES "jov__proxy_close_jov returned 0")
  message(FATAL_ERROR "the refused session went on or left the window open\n${out}")
endif()

# An open that fails after the window took its slot (a host call late in the open, after the one
# of the merge checklist's reload): the demo host closes that window before it exits.
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --screenshot ${SCREENSHOT}
                        --fail kos__cres_reset_adaptive_zoom_session:2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT out MATCHES "jov__proxy_open_jov returned 4711, instance 0\n"
   OR NOT out MATCHES "the failed open left instance 0 open: jov__proxy_close_jov returned 0\n")
  message(FATAL_ERROR "the window of the failed open was not closed (${rc})\n${out}\n${err}")
endif()

# Tools -> Options opens the customization dialog on the step; the session closes it unchanged.
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --screenshot ${SCREENSHOT}
                        --trigger actionOptions
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "jovhost: closing dialog \"JOV Customization\"\n")
  message(FATAL_ERROR "the Options action did not open the customization dialog (${rc})\n${out}\n${err}")
endif()
message(STATUS "${current}")
