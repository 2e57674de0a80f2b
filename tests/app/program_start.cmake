# Runs the built program on the bundled module and checks its main log.
#
# The program opens its window on SDL's off-screen video driver (no display
# needed) and runs until its start-up is logged; SIGTERM then ends it
# orderly, with status 0 and its end-of-run line.
#
# The module keeps the definition text caches on (sysCachedModels): the first
# start, without caches, parses the model and unit files and writes the
# caches; the second start reads them.
set(log "${PROGRAM_DIR}/MOX/Logs/!Main log.txt")
set(ENV{SDL_VIDEODRIVER} "offscreen")
set(ENV{LSAN_OPTIONS} "suppressions=${CMAKE_CURRENT_LIST_DIR}/../lsan.supp:print_suppressions=0")
set(caches "${PROGRAM_DIR}/MOX/GameData/Models/Models.Cached" "${PROGRAM_DIR}/MOX/GameData/Units/Units.Cached")
file(REMOVE ${caches})

# Starts the program and leaves its main log in `text`. A clean start says
# nothing on standard error and ends with one line on standard output: the
# module folder, the main log, no error and the global load time of the log.
# A regular expression as argument names the lines that standard error may
# hold besides.
function(start_program)
  file(REMOVE "${log}")
  execute_process(COMMAND sh "${CMAKE_CURRENT_LIST_DIR}/run_until_loaded.sh" "${log}" "${PROGRAM}"
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 150)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "program exited with ${rc}")
  endif()
  if(NOT EXISTS "${log}")
    message(FATAL_ERROR "no main log at ${log}")
  endif()
  file(READ "${log}" main_text)
  set(text "${main_text}" PARENT_SCOPE)
  string(REGEX MATCH "Global Load Time: ([0-9]+) ms" found "${main_text}")
  set(summary "Module: ${PROGRAM_DIR}/MOX | Main log: ${log} | Errors and critical entries: 0 | Global load time: ${CMAKE_MATCH_1} ms\n")
  if(ARGC GREATER 0)
    string(REGEX REPLACE "[^\n]*${ARGV0}[^\n]*\n" "" err "${err}")
  endif()
  if(NOT found OR NOT out STREQUAL summary OR NOT err STREQUAL "")
    message(FATAL_ERROR "standard output '${out}', expected '${summary}'; standard error '${err}'")
  endif()
endfunction()

function(expect_in_log)
  foreach(expected IN LISTS ARGN)
    string(FIND "${text}" "${expected}" pos)
    if(pos EQUAL -1)
      message(FATAL_ERROR "main log lacks '${expected}':\n${text}")
    endif()
  endforeach()
endfunction()

function(expect_no_fault_in_log)
  foreach(bad "[Error    ]" "[Critical ]")
    string(FIND "${text}" "${bad}" pos)
    if(NOT pos EQUAL -1)
      message(FATAL_ERROR "main log holds an error or critical line:\n${text}")
    endif()
  endforeach()
endfunction()

start_program()
expect_in_log(" 33  models loaded, out of  33  models files in " " 33  UnitDef loaded, out of  33  UnitDef files in ")
foreach(cache IN LISTS caches)
  if(NOT EXISTS "${cache}")
    message(FATAL_ERROR "the first start wrote no ${cache}")
  endif()
endforeach()
foreach(expected "User:" "Computer:" "Loading general settings" "Loading Localized Strings"
        "System local strings loaded from" "LocalStrings & Settings" "Fonts "
         "Terrains definitions loaded, out of " "Terrains Definitions " "Areas " "Theaters "
         "Abilities loaded, out of " "Units Abilities "
         "11  StrucDef loaded, out of  11  StrucDef files." "Structures "
         "7  FactionDef loaded, out of  7  FactionDef files." "Factions "
         " 4  doodads definitions loaded, out of  4  files." "Doodads "
         " 41  Regions definitions loaded." "Regions & the Map "
         "Starting Game World" " 28  Merchandises loaded, from  28  Merchandises files."
         "2  Ethnics loaded, from  2  Ethnics files." "2  Religions loaded, from  2  Religions files."
         "4 AIAgentDefs loaded, from  4  aia files."
         "8  Faction Atttributes loaded from  8  Attributes Definition files."
         "1  F.A. Overrides loaded from  1  Attributes Definition files."
         "2 TMapAleaDef loaded, from  2 files." " 4  Faction Modifiers loaded, from  4  files, in"
         " 4  Region Decisions loaded, from  4  Decisions files."
         "Game World & attached DBs "
         "Global Load Time:")
  string(FIND "${text}" "${expected}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "main log lacks '${expected}':\n${text}")
  endif()
endforeach()
# The module plays diplomacy mode 2, under which the rulers and the
# diplomatic options are read.
foreach(expected "Ruler Definition files" "Diplomatic Options loaded from")
  string(FIND "${text}" "${expected}" pos)
  if(pos EQUAL -1)
    message(FATAL_ERROR "main log lacks '${expected}' under diplomacy mode 2:\n${text}")
  endif()
endforeach()
# The world's stage encloses the timed loaders inside it: its time is at
# least theirs (each line truncates to whole milliseconds).
set(inner 0)
foreach(loader "models files in +([0-9]+) ms" "UnitDef files in +([0-9]+) ms"
        "Faction Modifiers loaded, from  [0-9]+  files, in +([0-9]+) ms")
  if(NOT text MATCHES "${loader}")
    message(FATAL_ERROR "main log lacks '${loader}':\n${text}")
  endif()
  math(EXPR inner "${inner} + ${CMAKE_MATCH_1}")
endforeach()
if(NOT text MATCHES "Game World & attached DBs +([0-9]+) ms" OR CMAKE_MATCH_1 LESS inner)
  message(FATAL_ERROR "the world's stage logs less than the ${inner} ms of its loaders:\n${text}")
endif()
# The module's alias files are read before the main log is named: their
# report goes to the first profiler channel's file beside the program.
set(early "${PROGRAM_DIR}/!Profiler0.txt")
if(NOT EXISTS "${early}")
  message(FATAL_ERROR "no start-up log at ${early}")
endif()
file(READ "${early}" early_text)
if(NOT early_text MATCHES "TFileParser\\.MakeAliases +[1-9][0-9]*  Aliases loaded, out of  [1-9]")
  message(FATAL_ERROR "the module's aliases were not loaded:\n${early_text}")
endif()
foreach(bad "[Error    ]" "[Critical ]")
  string(FIND "${text}" "${bad}" pos)
  if(NOT pos EQUAL -1)
    message(FATAL_ERROR "main log holds an error or critical line:\n${text}")
  endif()
  string(FIND "${early_text}" "${bad}" pos)
  if(NOT pos EQUAL -1)
    message(FATAL_ERROR "start-up log holds an error or critical line:\n${early_text}")
  endif()
endforeach()

# The second start reads the caches, without a fault.
start_program()
expect_in_log(" 33  (Cached) Models loaded in " " 33  (Cached) Units loaded in " "Game World & attached DBs ")
foreach(unexpected "models loaded, out of" "UnitDef loaded, out of" "The cache ")
  string(FIND "${text}" "${unexpected}" pos)
  if(NOT pos EQUAL -1)
    message(FATAL_ERROR "the second start did not read the caches:\n${text}")
  endif()
endforeach()
expect_no_fault_in_log()

# A models cache cut short and a unit cache with a line of one field too
# many: the next start refuses each with one warning, reads the definition
# files and writes the caches anew, as the first start wrote them.
list(GET caches 0 models_cache)
list(GET caches 1 units_cache)
file(READ "${models_cache}" models_whole)
file(READ "${units_cache}" units_whole)
string(LENGTH "${models_whole}" length)
math(EXPR length "${length} - 40")
string(SUBSTRING "${models_whole}" 0 ${length} cut)
file(WRITE "${models_cache}" "${cut}")
string(REGEX REPLACE "^([^\n]*&)" "\\199&" forged "${units_whole}")
file(WRITE "${units_cache}" "${forged}")
start_program("\\[Warning *\\] +T[A-Za-z]+\\.Create +The cache [^\n]* is refused: ")
expect_in_log(" 33  models loaded, out of  33  models files in " " 33  UnitDef loaded, out of  33  UnitDef files in ")
foreach(refused "TModels.Create +The cache +${models_cache} +is refused: +its last line is cut short"
        "TListUnitDefs.Create +The cache +${units_cache} +is refused: +a line holds +35 fields instead of +34")
  string(REGEX MATCHALL "\\[Warning *\\] +${refused}[^\n]*\n" found "${text}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "the start logged ${count} lines '${refused}':\n${text}")
  endif()
endforeach()
expect_no_fault_in_log()
file(READ "${models_cache}" models_again)
file(READ "${units_cache}" units_again)
if(NOT models_again STREQUAL models_whole OR NOT units_again STREQUAL units_whole)
  message(FATAL_ERROR "the refused caches were not written anew as the first start wrote them")
endif()

# The windowed start-up's stages come in their order, each timed as label,
# whole milliseconds and "ms"; the splash and the librarian between them.
set(rest "${text}")
foreach(stage "LocalStrings & Settings +[0-9]+ ms" "Cursors +[0-9]+ ms" "DirectX Initializations +[0-9]+ ms"
        "Fonts +[0-9]+ ms" "Terrains Definitions +[0-9]+ ms" "Areas +[0-9]+ ms" "Theaters +[0-9]+ ms"
        "Units Abilities +[0-9]+ ms" "Structures +[0-9]+ ms" "Factions +[0-9]+ ms" "TSplash.Create +OK"
        "Starting Media Librarian" "Media Librarian +[0-9]+ ms" "Doodads +[0-9]+ ms" "Regions & the Map +[0-9]+ ms"
        "Frontends Initializations +[0-9]+ ms" "Game World & attached DBs +[0-9]+ ms" "Starting Game \\.\\.\\."
        "Global Load Time: +[0-9]+ ms" "TMain, CreateForm +OK" "Application\\.Run +Starting app\\.\\.\\.")
  string(REGEX MATCH "[^\n]*${stage}[^\n]*\n" found "${rest}")
  if(NOT found)
    message(FATAL_ERROR "main log lacks '${stage}' in its place:\n${text}")
  endif()
  string(FIND "${rest}" "${found}" at)
  string(LENGTH "${found}" length)
  math(EXPR at "${at} + ${length}")
  string(SUBSTRING "${rest}" ${at} -1 rest)
endforeach()

# Without a video driver the windowed start cannot open its window: the
# platform's reason is a critical entry and the status is 1.
set(ENV{SDL_VIDEODRIVER} "no-such-driver")
execute_process(COMMAND "${PROGRAM}" RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
if(NOT rc EQUAL 1 OR NOT err MATCHES "\\[Critical \\]  TMain\\.Create +No video:")
  message(FATAL_ERROR "without video: exit ${rc}, standard error '${err}'")
endif()
