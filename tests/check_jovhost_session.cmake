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
if(total EQUAL 0 OR NOT shown EQUAL total)
  message(FATAL_ERROR "the sample page shows ${shown} of ${total} results")
endif()
# The first node holds 40 results; the first Next enters it at its first, the second goes on.
if(NOT current MATCHES "^Category: Pad to Pad Spacing -> .* result 2 of 40$")
  message(FATAL_ERROR "current: ${current}")
endif()

execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --screenshot ${SCREENSHOT}
                        --select 0 --trigger noSuchAction --trigger actionNext
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--trigger noSuchAction: the window has no action noSuchAction")
  message(FATAL_ERROR "an unknown action was not refused (${rc})\n${out}\n${err}")
endif()
# The session stopped there: the node is selected, no result stepped to; the window closed.
if(NOT out MATCHES "current: Category: Pad to Pad Spacing result 0 of 40\n"
   OR NOT out MATCHES "jov__proxy_close_jov returned 0")
  message(FATAL_ERROR "the refused session went on or left the window open\n${out}")
endif()

# An open that fails after the window took its slot (a host call late in the open): the demo host
# closes that window before it exits.
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --screenshot ${SCREENSHOT}
                        --fail kos__cres_reset_adaptive_zoom_session
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT out MATCHES "jov__proxy_open_jov returned 4711, instance 0\n"
   OR NOT out MATCHES "the failed open left instance 0 open: jov__proxy_close_jov returned 0\n")
  message(FATAL_ERROR "the window of the failed open was not closed (${rc})\n${out}\n${err}")
endif()
# Reporting from the tool bar: the state line counts the finding; the job (a copy) is saved with
# its report when the window closes, and the next session reads it back.
set(job ${dir}/jovhost_report_job)
file(REMOVE_RECURSE ${job})
file(COPY ${SAMPLE_JOB}/ DESTINATION ${job})
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${job} --screenshot ${SCREENSHOT}
                        --select 0 --trigger actionNext --trigger actionAdd_Measurement_to_Report
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "200 results shown, 1 reported"
   OR NOT out MATCHES "the step report was saved into the job folder \\(status 0\\)")
  message(FATAL_ERROR "the reported result was not counted or saved (${rc})\n${out}\n${err}")
endif()
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${job} --screenshot ${SCREENSHOT}
                        --select 0
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "200 results shown, 1 reported" OR out MATCHES "closing dialog")
  message(FATAL_ERROR "the saved report was not read back (${rc})\n${out}\n${err}")
endif()
message(STATUS "${current}")
