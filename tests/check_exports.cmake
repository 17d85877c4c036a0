# Fails when the module's dynamic symbol table holds anything of its own but jov__proxy_ exports.
execute_process(COMMAND nm -D --defined-only ${MODULE} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${MODULE}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${symbols}")
set(exports 0)
foreach(line ${lines})
  string(REGEX REPLACE "^.* " "" name "${line}")
  if(name MATCHES "^jov__proxy_")
    math(EXPR exports "${exports} + 1")
  else()
    message(FATAL_ERROR "the module exports ${name}")
  endif()
endforeach()
# The supplier service's exports and the look-ups the host makes around the module.
foreach(required jov__proxy_get_image_for_category jov__proxy_is_supplier_downloaded jov__proxy_is_supplier_updated
    jov__proxy_download_suppliers_role jov__proxy_lumora_set_credentials jov__proxy_download_supplier_guiless
    jov__proxy_run_supplier_from_lumora jov__proxy_download_supplier jov__proxy_download_supplier_no_login
    jov__proxy_jov_run_supplier jov__proxy_run_dfm2_chklist jov__proxy_check_for_update
    jov__proxy_get_group_by_action_and_category jov__proxy_get_user_name_and_date jov__proxy_save_category_image)
  if(NOT symbols MATCHES " ${required}\n")
    message(FATAL_ERROR "the module does not export ${required}")
  endif()
endforeach()
if(exports EQUAL 0)
  message(FATAL_ERROR "the module exports nothing")
endif()
# Exports the host looks up by name.
foreach(required jov__proxy_generate_jov_report jov__proxy_generate_noniteractive_report)
  if(NOT symbols MATCHES " ${required}\n")
    message(FATAL_ERROR "the module does not export ${required}")
  endif()
endforeach()
message(STATUS "${exports} exports, all jov__proxy_")
