# Copies the bundled module into the program folder without erasing what the
# program wrote there: cmake -DFROM=<module> -DTO=<copy> -DRECORD=<file> -P copy_module.cmake
#
# RECORD keeps, for each module file, the checksum of the source file when it
# was last copied. A file is copied when the copy is missing, or when the
# source changed since its last copy and the copy is still as it was copied.
# A copy the program changed (settings it saved, such as LastPlayedGame) is
# left as it is, and said so once, when its source changed too; files that exist
# only in the copy (saves, logs, definition caches) are never touched.
foreach(var FROM TO RECORD)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "copy_module.cmake needs -D${var}=...")
  endif()
endforeach()

set(copied "")
if(EXISTS "${RECORD}")
  file(STRINGS "${RECORD}" record_lines)
  foreach(line IN LISTS record_lines)
    string(FIND "${line}" " " space)
    string(SUBSTRING "${line}" 0 ${space} sum)
    math(EXPR from "${space} + 1")
    string(SUBSTRING "${line}" ${from} -1 name)
    string(MD5 key "${name}")
    set(was_${key} "${sum}")
  endforeach()
endif()

file(GLOB_RECURSE sources RELATIVE "${FROM}" "${FROM}/*")
list(SORT sources)
set(new_record "")
set(kept 0)
set(count 0)
foreach(name IN LISTS sources)
  file(SHA1 "${FROM}/${name}" source_sum)
  string(MD5 key "${name}")
  set(target "${TO}/${name}")
  set(recorded "${was_${key}}")
  if(NOT EXISTS "${target}")
    set(copy ON)
  elseif(recorded STREQUAL source_sum)
    set(copy OFF)
  else()
    file(SHA1 "${target}" target_sum)
    if(target_sum STREQUAL source_sum OR target_sum STREQUAL recorded)
      # Already the source's text, or untouched since its last copy.
      set(copy ON)
    else()
      # Changed by the program (or by hand) in the copy: kept.
      # Said once: the record takes the source's checksum.
      set(copy OFF)
      message(STATUS "Kept ${target}: it differs from modules/ (delete it to take the module's file)")
      math(EXPR kept "${kept} + 1")
    endif()
  endif()
  if(copy)
    get_filename_component(folder "${target}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(COPY_FILE "${FROM}/${name}" "${target}" ONLY_IF_DIFFERENT)
    math(EXPR count "${count} + 1")
  endif()
  string(APPEND new_record "${source_sum} ${name}\n")
endforeach()
file(WRITE "${RECORD}.new" "${new_record}")
file(RENAME "${RECORD}.new" "${RECORD}")
if(count GREATER 0)
  message(STATUS "Copied ${count} module file(s) into ${TO}")
endif()
