# The demo host's command line and its work folder. WORK is the per-user data folder that the
# test's environment gives it (XDG_DATA_HOME/jovhost), SAMPLES the source tree's sample jobs.
file(REMOVE_RECURSE ${WORK})
set(shot ${OUT}/jovhost_cmdline.png)
file(REMOVE ${shot})

# Each case: the arguments, the exit status and what the output (stdout and stderr) must hold.
function(expect status expected)
  execute_process(COMMAND ${JOVHOST} --offscreen ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 120)
  if(NOT rc EQUAL status OR NOT "${out}${err}" MATCHES "${expected}")
    message(FATAL_ERROR "jovhost ${ARGN}: status ${rc} (expected ${status}), no \"${expected}\" in\n${out}\n${err}")
  endif()
  set(out "${out}${err}" PARENT_SCOPE)
endfunction()

# A value that looks like an option is refused with the usage; nothing is opened or written.
expect(2 "--editor takes a value, not the option --screenshot.*Usage: " --editor --screenshot ${shot})
if(EXISTS ${shot} OR EXISTS ${WORK}/jobs/library/checklib/--screenshot OR out MATCHES "jov__proxy_init")
  message(FATAL_ERROR "the refused command line still ran:\n${out}")
endif()
expect(2 "--select takes a value, not the option --page" --select --page Etch)
# ... unless it is given on purpose as --NAME=VALUE (a step of the session then, which cannot run).
expect(1 "jovhost: --select --page: page Summary has no result tree" "--select=--page" --screenshot ${shot})
# An unknown page is refused, naming the pages there are; the window that opened is closed.
expect(2 "--page NoSuchPage: no such page; the pages are Summary, Etch, [^\n]*Component Placement"
       --page NoSuchPage --screenshot ${shot})
if(NOT out MATCHES "jov__proxy_close_jov returned 0|jovhost: --page" OR out MATCHES "screenshot .* written")
  message(FATAL_ERROR "the unknown page went on:\n${out}")
endif()
expect(0 "screenshot .* written" --page Etch --screenshot ${shot})
# A wrong --format, an unknown option, a stray argument and an unknown step are refused; the
# format before the host starts.
expect(2 "--format pdf: expected xml, html, xlsx or all" --report ${OUT}/jovhost_cmdline_reports --format pdf)
if(out MATCHES "jov__proxy_init")
  message(FATAL_ERROR "--format was checked after the host started:\n${out}")
endif()
expect(2 "Unknown option 'no-such-option'.*Usage: " --no-such-option)
expect(2 "unexpected argument stray" stray)
expect(2 "--step nosuch: job demo_board has no such step; its steps are pcb" --step nosuch --screenshot ${shot})
expect(2 "--fail x:y: expected NAME" --fail x:y)
expect(2 "--product dfm: expected analysis, viewer or pads" --product dfm)
expect(0 "^jovhost [0-9]+\\.[0-9]+\\.[0-9]+\n" --version)
expect(0 "Exit status: 0 done; 1 [^\n]*; 2 a wrong command line[^\n]*; 3 the host" --help)

# The sample job and library are opened as copies in the work folder, made on first use and named.
file(REMOVE_RECURSE ${WORK})
file(GLOB_RECURSE samples_before RELATIVE ${SAMPLES} ${SAMPLES}/*)
expect(0 "copied the sample job and library in ${WORK}/jobs.*1 reported"
       --user ${OUT}/jovhost_cmdline_user --page Etch --select 0 --trigger actionNext
       --trigger actionAdd_Measurement_to_Report --screenshot ${shot})
if(NOT EXISTS ${WORK}/jobs/demo_board/pcb/jov_report.xml)
  message(FATAL_ERROR "the report was not saved with the work folder's copy of the job")
endif()
# A new checklist of the editor lands in the copy of the library.
expect(0 "working on the copies of the sample job and library in ${WORK}/jobs"
       --user ${OUT}/jovhost_cmdline_user --editor cmdline_new_checklist --screenshot ${shot})
if(NOT EXISTS ${WORK}/jobs/library/checklib/cmdline_new_checklist)
  message(FATAL_ERROR "the editor's new checklist is not in the work folder's library")
endif()
# The next session reads the report back; --reset-work starts from the samples again.
expect(0 "results shown, 1 reported" --user ${OUT}/jovhost_cmdline_user --page Etch --select 0
       --screenshot ${shot})
expect(0 "copied the sample job and library.* 0 reported" --user ${OUT}/jovhost_cmdline_user --reset-work
       --page Etch --select 0 --screenshot ${shot})
if(EXISTS ${WORK}/jobs/library/checklib/cmdline_new_checklist)
  message(FATAL_ERROR "--reset-work kept the editor's checklist")
endif()
# Without --screenshot and without a display the picture goes into the work folder too.
file(REMOVE ${WORK}/jovhost_window.png)
execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY ${JOVHOST}
                --user ${OUT}/jovhost_cmdline_user RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET TIMEOUT 120)
if(NOT rc EQUAL 0 OR NOT EXISTS ${WORK}/jovhost_window.png)
  message(FATAL_ERROR "the default picture is not in the work folder (${rc})")
endif()
# None of it wrote into the source tree's samples.
file(GLOB_RECURSE samples_after RELATIVE ${SAMPLES} ${SAMPLES}/*)
if(NOT samples_before STREQUAL samples_after)
  message(FATAL_ERROR "the sessions wrote into ${SAMPLES}: ${samples_after}")
endif()
