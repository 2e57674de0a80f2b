# The generator's full-size scenario is a game make_game starts and the
# program hosts: tools/gen_module.py writes a small module with its scenario
# (through the scenario tool of this build) and says what it wrote; a private
# copy of the program folder, whose ModPath.ini names the module, makes a game
# of the scenario and hosts its first turn.
set(work "${WORK_DIR}")
file(REMOVE_RECURSE "${work}")
file(MAKE_DIRECTORY "${work}/prog" "${work}/docs" "${work}/tmp")
foreach(tool "${PROGRAM}" "${MAKE_GAME}")
  file(COPY "${tool}" DESTINATION "${work}/prog")
endforeach()
set(module "${work}/Full")
file(WRITE "${work}/prog/ModPath.ini" "${module}\n")
set(ENV{HOME} "${work}/docs")
set(ENV{XDG_DOCUMENTS_DIR} "${work}/docs")
set(ENV{TMPDIR} "${work}/tmp")
set(ENV{SDL_VIDEODRIVER} "no-such-driver")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/../lsan.supp:print_suppressions=0")
set(ENV{MAKE_FULL_SCENARIO} "${MAKE_FULL_SCENARIO}")

execute_process(COMMAND "${PYTHON}" "${SOURCE_DIR}/tools/gen_module.py" "${module}"
                        --regions 120 --factions 9 --models 40 --units 30 --stacks 60
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the generator failed (${rc}): ${err}")
endif()
foreach(expected "${module}: a module of 120 regions, 9 factions, 40 element models, 33 unit types\n"
        "${module}/Scens/FullSize.scn: 120 regions, 9 factions, 60 stacks\n" "make_game FullSize AAA")
  string(FIND "${out}" "${expected}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "the generator's output lacks '${expected}':\n${out}")
  endif()
endforeach()

execute_process(COMMAND "${work}/prog/make_game" FullSize AAA
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
if(NOT rc EQUAL 0 OR NOT out STREQUAL "FullSize/FullSize~AAA.trn\n")
  message(FATAL_ERROR "make_game: exit ${rc}, output '${out}', standard error:\n${err}")
endif()
execute_process(COMMAND "${work}/prog/zul" host FullSize/FullSize~AAA.trn
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^Module: ${module}/? \\| .*\\| Errors and critical entries: 0 \\|")
  message(FATAL_ERROR "host: exit ${rc}, output '${out}', standard error:\n${err}")
endif()
file(READ "${module}/Saves/FullSize/FullSize.hst" host)
string(REGEX MATCH "^{Gamesim}\r?\n[^\n]*\n2\r?\n" next "${host}")
if(next STREQUAL "")
  message(FATAL_ERROR "the next host file is not at turn 2")
endif()
file(REMOVE_RECURSE "${work}")
