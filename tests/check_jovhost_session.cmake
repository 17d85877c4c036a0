# Runs short sessions in the demo host on the sample job and checks their state lines: steps run
# in the order given (a step into the second node, then the first node clicked and two steps into
# it); an unknown action ends the session with its reason and the window still closes; a window
# whose open failed late is closed too, and an open after a failed init or with a refused viewer page
# fails cleanly. The Etch sessions show every severity (actionBlueSeverity).
get_filename_component(dir ${SCREENSHOT} DIRECTORY)
# The sessions run on a copy of the demo job without the report and tags files that sessions run
# by hand leave beside it, so each run of this test starts from the same state.
# A session saves the tags it changed (a step marks results viewed), so the sessions that count
# them start from that state again (forget_saved_state).
set(clean ${dir}/jovhost_session_job)
file(REMOVE_RECURSE ${clean})
file(COPY ${SAMPLE_JOB}/ DESTINATION ${clean})
function(forget_saved_state job)
  file(GLOB state ${job}/*/jov_report.xml ${job}/*/measurement_tags.txt)
  if(state)
    file(REMOVE ${state})
  endif()
endfunction()
forget_saved_state(${clean})
set(SAMPLE_JOB ${clean})
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --page Etch --trigger actionBlueSeverity --select 1 --trigger actionNext --select 0 --trigger actionNext --trigger actionNext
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

execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --page Etch --trigger actionBlueSeverity --select 0 --trigger noSuchAction
                        --trigger actionNext
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--trigger noSuchAction: the window has no action noSuchAction")
  message(FATAL_ERROR "an unknown action was not refused (${rc})\n${out}\n${err}")
endif()
# The session stopped there: the node is selected, no result stepped to; the window closed.
if(NOT out MATCHES "current: Category: Pad to Pad Spacing result 0 of 40\n"
   OR NOT out MATCHES "jov__proxy_close_jov returned 0")
  message(FATAL_ERROR "the refused session went on or left the window open\n${out}")
endif()

# A click on a node with one result: the page goes on to that result, below the clicked node, and
# the session goes on.
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --page "Component placement" --choose "viewComboBox=RefDes view" --select 0
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "current: RefDes: U8 -> Category: Component to Component result 1 of 1\n")
  message(FATAL_ERROR "the click on a node of one result did not go on to it (${rc})\n${out}\n${err}")
endif()

# An open that fails after the window took its slot (a host call late in the open, after the one
# of the merge checklist's reload): the demo host closes that window before it exits.
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --fail kos__cres_reset_adaptive_zoom_session:2
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT out MATCHES "jov__proxy_open_jov returned 4711, instance 0\n"
   OR NOT out MATCHES "the failed open left instance 0 open: jov__proxy_close_jov returned 0\n")
  message(FATAL_ERROR "the window of the failed open was not closed (${rc})\n${out}\n${err}")
endif()

# A host that asks for the window after its init failed on a refused registration: refused.
foreach(registration tav__data_set_jvp_create_cb ruv__vennor_set_jvp_read_cb kos__gpage_set_open_jov_cb
                     kos__data_set_close_jov_cb)
  execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                          --fail ${registration}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 3 OR NOT out MATCHES "jov__proxy_init returned 4711"
     OR NOT out MATCHES "after the failed init jov__proxy_open_jov returned 820001, instance -2\n")
    message(FATAL_ERROR "the open after init failed on ${registration} was not refused (${rc})\n${out}\n${err}")
  endif()
endforeach()

# The board viewer refuses its page while the window is set up: the open answers that status and the
# half-built window goes without a slot of it running on the way (the sanitizers would say).
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --fail createViewerPageNum
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT out MATCHES "jov__proxy_open_jov returned 4711, instance -1\n" OR err MATCHES "runtime error")
  message(FATAL_ERROR "the open whose viewer page failed did not end cleanly (${rc})\n${out}\n${err}")
endif()

# A step whose results are flagged as reported without their report: the open's question box is
# closed like any other, so the session ends (it waited for a user before).
set(unreported ${dir}/jovhost_session_unreported)
file(REMOVE_RECURSE ${unreported})
file(COPY ${SAMPLE_JOB}/ DESTINATION ${unreported})
file(REMOVE ${unreported}/pcb/jov_report.xml)
# checklist, action, category, measurement, tags (viewed and reported)
file(WRITE ${unreported}/pcb/measurement_tags.txt "signal_checks\t0\t0\t0\t9\n")
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --screenshot ${SCREENSHOT}
                        --job ${unreported}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT rc EQUAL 0 OR NOT out MATCHES "jovhost: closing dialog \"JOV Report Issue\"")
  message(FATAL_ERROR "the report check's box was not closed (${rc})\n${out}\n${err}")
endif()

# Tools -> Options opens the customization dialog on the step; the session closes it unchanged.
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --trigger actionOptions
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "jovhost: closing dialog \"JOV Customization\"\n")
  message(FATAL_ERROR "the Options action did not open the customization dialog (${rc})\n${out}\n${err}")
endif()
# The filters as a user sets them, and the tree and the Summary following them. Each case: the
# session's steps and what its state line must hold.
function(check_session expected)
  forget_saved_state(${SAMPLE_JOB})
  execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                          ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "${expected}")
    message(FATAL_ERROR "session ${ARGN} (${rc}): no \"${expected}\" in\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
endfunction()
# The window opens on the Summary: every area's share, together 100%.
check_session("page Summary: Etch \\(([0-9.]+)%\\), Solder" --choose tabWidget=Summary)
if(NOT out MATCHES "page Summary: ([^\n]*)")
  message(FATAL_ERROR "no Summary line in\n${out}")
endif()
string(REGEX MATCHALL "[0-9]+\\.[0-9]%" shares "${CMAKE_MATCH_1}")
set(sum 0)
foreach(share ${shares})
  string(REPLACE "." "" share "${share}")
  string(REPLACE "%" "" share "${share}")
  math(EXPR sum "${sum} + ${share}")
endforeach()
if(sum LESS 998 OR sum GREATER 1002)
  message(FATAL_ERROR "the Summary's shares add up to ${sum} tenths of a per cent: ${CMAKE_MATCH_1}")
endif()
# The default severity (red and yellow) hides the green and blue results; all of them show again.
check_session("page Etch: ([0-9]|[1-9][0-9]|1[0-9][0-9]) of 200 results shown" --choose tabWidget=Etch)
check_session("page Etch: 200 of 200 results shown" --choose tabWidget=Etch --trigger actionBlueSeverity)
# The viewed flag filter: nothing is viewed yet.
check_session("page Etch: 0 of 200 results shown" --choose tabWidget=Etch --trigger actionBlueSeverity
              --choose viewedFilterItem/enableFilterCheckBox=on)
check_session("page Etch: 200 of 200 results shown" --choose tabWidget=Etch --trigger actionBlueSeverity
              --choose viewedFilterItem/enableFilterCheckBox=on --trigger actionClear_filter
              --trigger actionBlueSeverity)
# The order and the view of the filter bar.
check_session("current: Category: Annular Ring result 0 of 25" --page Etch --trigger actionBlueSeverity
              "--choose=orderComboBox=Alphabetical order" --select 0)
check_session("current: Checklist: [^\n]* result 0 of [1-9]" --page Etch "--choose=viewComboBox=Default view"
              --select 0)
# An action node below a category: its own results (not the category's, selected before), which
# the steps then go through.
check_session("Action: Signal Layer Checks \\(Signal Layer Checks\\) result 0 of 40\n" --page Etch
              --trigger actionBlueSeverity --select 0/0)
check_session("Action: Signal Layer Checks \\(Signal Layer Checks\\) result 2 of 40\n" --page Etch
              --trigger actionBlueSeverity --select 0 --select 0/0 --trigger actionNext --trigger actionNext)
# Reporting from the tool bar: the state line counts the finding; the job (a copy) is saved with
# its report when the window closes, and the next session reads it back.
set(job ${dir}/jovhost_report_job)
file(REMOVE_RECURSE ${job})
file(COPY ${SAMPLE_JOB}/ DESTINATION ${job})
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${job} --screenshot ${SCREENSHOT}
                        --page Etch --select 0 --trigger actionNext --trigger actionAdd_Measurement_to_Report
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "200 results shown, 1 reported"
   OR NOT out MATCHES "the step report was saved into the job folder \\(status 0\\)")
  message(FATAL_ERROR "the reported result was not counted or saved (${rc})\n${out}\n${err}")
endif()
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${job} --screenshot ${SCREENSHOT}
                        --page Etch --select 0
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "200 results shown, 1 reported" OR out MATCHES "closing dialog")
  message(FATAL_ERROR "the saved report was not read back (${rc})\n${out}\n${err}")
endif()
# Viewed, to-be-fixed and ignored marks are saved when the window closes although no report
# changed, and the next session finds them.
set(job ${dir}/jovhost_tags_job)
file(REMOVE_RECURSE ${job})
file(COPY ${SAMPLE_JOB}/job.json DESTINATION ${job})
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${job} --screenshot ${SCREENSHOT}
                        --page Etch --select 0 --trigger actionNext --trigger actionNext --trigger actionNext
                        --trigger actionTo_be_Fixed --trigger actionIgnore_Result
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "results shown, 0 reported, 3 viewed"
   OR NOT out MATCHES "the measurements' tags were saved into the job folder \\(status 0\\)")
  message(FATAL_ERROR "the viewed marks were not counted or saved (${rc})\n${out}\n${err}")
endif()
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${job} --screenshot ${SCREENSHOT}
                        --page Etch --select 0
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "results shown, 0 reported, 3 viewed")
  message(FATAL_ERROR "the saved viewed marks were not read back (${rc})\n${out}\n${err}")
endif()
# The third result is to be fixed and ignored besides viewed: tags 1 + 2 + 4.
file(STRINGS ${job}/pcb/measurement_tags.txt tags)
list(FILTER tags INCLUDE REGEX "\t7$")
list(LENGTH tags fixedAndIgnored)
if(NOT fixedAndIgnored EQUAL 1)
  message(FATAL_ERROR "the to-be-fixed and ignored marks were not saved: ${tags}")
endif()
# A Run menu entry, by its object name: the checklist reruns and the page keeps its results; with
# the editor's run failing (its first command is the open's), the error box names the failure.
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --page Etch --trigger actionBlueSeverity --trigger drill_checks
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "page Etch: 200 of 200 results shown" OR out MATCHES "closing dialog")
  message(FATAL_ERROR "the Run menu entry drill_checks did not rerun cleanly (${rc})\n${out}\n${err}")
endif()
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --page Etch --trigger drill_checks --fail kos__comm_name_exec_params:2:5
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT out MATCHES "closing dialog \"\": Internal error 5\n")
  message(FATAL_ERROR "the Run menu entry drill_checks did not reach the run (${rc})\n${out}\n${err}")
endif()
# The host's plain result viewer: one page without tabs, the severity filter and the checklist
# filter kept (the first checklist's node holds its actions, their categories the results); the
# reduced pads mode leaves out both filters and shows every result.
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --product viewer --select 0/0/0 --trigger actionNext --trigger actionNext
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "current: Checklist: [^\n]* -> Category: [^\n]* result 2 of [0-9]+\n")
  message(FATAL_ERROR "the plain result viewer did not step (${rc})\n${out}\n${err}")
endif()
if(NOT out MATCHES "page \\(single page\\): ([0-9]+) of ([0-9]+) results shown" OR NOT CMAKE_MATCH_1 LESS CMAKE_MATCH_2)
  message(FATAL_ERROR "the plain result viewer shows every severity at first:\n${out}")
endif()
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --product viewer --choose checklistFilterCheckBoxList=signal_checks
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the plain result viewer has no checklist filter (${rc})\n${out}\n${err}")
endif()
execute_process(COMMAND ${JOVHOST} --offscreen --user ${dir}/jovhost_session_user --job ${SAMPLE_JOB} --screenshot ${SCREENSHOT}
                        --product pads --choose checklistFilterCheckBoxList=signal_checks
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT "${out}${err}" MATCHES "the window has no control checklistFilterCheckBoxList"
   OR NOT out MATCHES "page \\(single page\\): ([0-9]+) of ([0-9]+) results shown" OR NOT CMAKE_MATCH_1 EQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "the reduced pads mode kept a filter (${rc})\n${out}\n${err}")
endif()
message(STATUS "${current}")
