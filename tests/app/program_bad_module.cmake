# The built program refuses a module folder that does not exist or that leaves
# the program folder: one line on standard error naming the folder looked for,
# exit status 2, and nothing created, neither in the program folder nor in the
# documents or temporary folders. It runs from a private copy of the program.
set(work "${WORK_DIR}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/prog" "${work}/docs" "${work}/tmp" "${work}/Outside")
file(COPY "${PROGRAM}" DESTINATION "${work}/prog")
get_filename_component(name "${PROGRAM}" NAME)
set(program "${work}/prog/${name}")
set(ENV{HOME} "${work}/docs")
set(ENV{XDG_DOCUMENTS_DIR} "${work}/docs")
set(ENV{TMPDIR} "${work}/tmp")
file(GLOB_RECURSE before LIST_DIRECTORIES true "${work}/*")

# Runs the program with the arguments after `expected` and checks the outcome.
function(expect_refused expected)
  execute_process(COMMAND "${program}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 60)
  if(NOT rc EQUAL 2 OR NOT err STREQUAL "zul: ${expected}\n" OR NOT out STREQUAL "")
    message(FATAL_ERROR "'${ARGN}': exit ${rc}, standard error '${err}', standard output '${out}'")
  endif()
  file(GLOB_RECURSE after LIST_DIRECTORIES true "${work}/*")
  if(NOT after STREQUAL before)
    message(FATAL_ERROR "'${ARGN}' created files:\n${after}")
  endif()
endfunction()

expect_refused("module folder not found: /no/such/folder" modpath /no/such/folder)
expect_refused("module folder not found: ${work}/prog/Nope" MOD=Nope)
expect_refused("module folder not found: ${work}/prog/Nope" "MOD Nope")
expect_refused("module folder outside the program folder refused: ${work}/prog/../Outside" MOD=../Outside)
file(REMOVE_RECURSE "${work}")
