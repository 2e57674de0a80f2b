# The module generator's output starts clean, and the terminal tells where the
# logs went when the module's logs folder cannot be used.
#
# A small module (a few regions, factions, models and unit types beyond the
# bundled ones) is written by tools/gen_module.py; the program runs from a
# private copy of the program folder, so that its start-up log does not meet
# that of other tests.
set(work "${WORK_DIR}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/prog" "${work}/docs" "${work}/tmp")
file(COPY "${PROGRAM}" DESTINATION "${work}/prog")
get_filename_component(name "${PROGRAM}" NAME)
set(program "${work}/prog/${name}")
set(module "${work}/Small")
set(ENV{HOME} "${work}/docs")
set(ENV{XDG_DOCUMENTS_DIR} "${work}/docs")
set(ENV{TMPDIR} "${work}/tmp")
set(ENV{SDL_VIDEODRIVER} "offscreen")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/../lsan.supp:print_suppressions=0")

execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/gen_module.py" "${module}"
                        --regions 60 --factions 9 --models 40 --units 30 --no-scenario
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the generator failed (${rc}): ${err}")
endif()

# Starts the program on the module until its start-up is logged in the main
# log (the argument), then ends it by SIGTERM; leaves exit status and outputs.
function(start log)
  execute_process(COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/run_until_loaded.sh" "${log}" "${program}" modpath "${module}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
  set(rc "${rc}" PARENT_SCOPE)
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# The end-of-run line for a start whose main log is `log`.
function(expect_summary log)
  file(READ "${log}" text)
  string(REGEX MATCH "Global Load Time: ([0-9]+) ms" found "${text}")
  set(expected "Module: ${module} | Main log: ${log} | Errors and critical entries: 0 | Global load time: ${CMAKE_MATCH_1} ms\n")
  if(NOT found OR NOT out STREQUAL expected)
    message(FATAL_ERROR "end-of-run line '${out}', expected '${expected}'")
  endif()
  foreach(bad "[Error    ]" "[Critical ]")
    string(FIND "${text}" "${bad}" pos)
    if(NOT pos EQUAL -1)
      message(FATAL_ERROR "main log holds an error or critical line:\n${text}")
    endif()
  endforeach()
  set(text "${text}" PARENT_SCOPE)
endfunction()

start("${module}/Logs/!Main log.txt")
if(NOT rc EQUAL 0 OR NOT err STREQUAL "")
  message(FATAL_ERROR "exit ${rc}, standard error:\n${err}")
endif()
expect_summary("${module}/Logs/!Main log.txt")
foreach(expected " 60  Regions definitions loaded." " 9  FactionDef loaded, out of  9  FactionDef files."
        " 40  models loaded, out of  40  models files in " " 33  UnitDef loaded, out of  33  UnitDef files in ")
  string(FIND "${text}" "${expected}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "main log lacks '${expected}':\n${text}")
  endif()
endforeach()

# A logs folder that cannot be made: the logs go under the temporary folder,
# and standard error says so once.
file(REMOVE_RECURSE "${module}/Logs")
file(WRITE "${module}/Logs" "")
set(fallback "${work}/tmp/ZUL/Logs")
start("${fallback}/!Main log.txt")
if(NOT rc EQUAL 0 OR NOT err STREQUAL "zul: the logs folder cannot be used; logs are written to ${fallback}\n")
  message(FATAL_ERROR "exit ${rc}, standard error:\n${err}")
endif()
expect_summary("${fallback}/!Main log.txt")

# No logs folder at all: the critical line reaches standard error and the
# exit status tells the failure.
file(WRITE "${work}/tmpfile" "")
set(ENV{TMPDIR} "${work}/tmpfile")
start("${work}/no-log")
if(NOT rc EQUAL 1 OR NOT err MATCHES "\\[Critical \\]  UGlobVar.EnsureFolders +Unable to create log&save directories, location: +${module}/Saves\n$"
   OR NOT out MATCHES "Errors and critical entries: 1 \\| Global load time: not reached\n$")
  message(FATAL_ERROR "exit ${rc}, standard error '${err}', standard output '${out}'")
endif()
file(REMOVE_RECURSE "${work}")
