# Makes the client's ready program folder (cmake -P): the programs and the libraries they load,
# "Yardmap.ini", "Wardvue.ini" with its defaults, the English "LangWard.ini" (UTF-16 LE with its
# byte-order mark) and the settings record "1" written by WardvueRecords.exe through Panelkit's
# own store under Wine. Programs are refreshed at every build; the record when the writer is.
# Variables: FOLDER, FILES (;-separated programs and libraries), SOURCE (this folder), LANGUAGE
# (the English texts), RECORDS (WardvueRecords.exe), RUNNER (the Wine runner), PREFIX (its prefix).
file(MAKE_DIRECTORY "${FOLDER}")
foreach(file IN LISTS FILES)
  file(COPY "${file}" DESTINATION "${FOLDER}")
endforeach()
foreach(ini Yardmap.ini Wardvue.ini)
  file(COPY "${SOURCE}/${ini}" DESTINATION "${FOLDER}")
endforeach()

# The English texts without their comment lines, as UTF-16 LE behind its byte-order mark.
file(STRINGS "${LANGUAGE}" lines ENCODING UTF-8)
set(text "")
foreach(line IN LISTS lines)
  if(NOT line MATCHES "^//")
    string(APPEND text "${line}\r\n")
  endif()
endforeach()
file(WRITE "${FOLDER}/LangWard.utf8" "${text}")
execute_process(COMMAND iconv -f UTF-8 -t UTF-16LE "${FOLDER}/LangWard.utf8"
                OUTPUT_FILE "${FOLDER}/LangWard.body" RESULT_VARIABLE converted)
if(NOT converted EQUAL 0)
  message(FATAL_ERROR "cannot convert ${LANGUAGE} to UTF-16")
endif()
# The byte-order mark FF FE, then the body.
execute_process(COMMAND sh -c "printf '\\377\\376' | cat - LangWard.body > LangWard.ini"
                WORKING_DIRECTORY "${FOLDER}" RESULT_VARIABLE marked)
file(REMOVE "${FOLDER}/LangWard.utf8" "${FOLDER}/LangWard.body")
if(NOT marked EQUAL 0)
  message(FATAL_ERROR "cannot write ${FOLDER}/LangWard.ini")
endif()

# The settings record is written again whenever WardvueRecords.exe is newer than it: a record
# kept from an earlier build would hold that build's defaults.
if(NOT EXISTS "${FOLDER}/Msg_db/device_param.db" OR "${RECORDS}" IS_NEWER_THAN "${FOLDER}/Msg_db/device_param.db")
  file(REMOVE "${FOLDER}/Msg_db/device_param.db")
  # On a fresh machine the build comes before the prefix is set up: the runner's lock file
  # needs its folder, and Wine makes the prefix itself on the first start.
  file(MAKE_DIRECTORY "${PREFIX}")
  string(REPLACE "/" "\\" windows_folder "Z:${FOLDER}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env "WINEPREFIX=${PREFIX}" ${RUNNER} "${RECORDS}" defaults
                          "${windows_folder}"
                  RESULT_VARIABLE written)
  if(NOT written EQUAL 0 OR NOT EXISTS "${FOLDER}/Msg_db/device_param.db")
    file(REMOVE_RECURSE "${FOLDER}/Msg_db")
    message(FATAL_ERROR "WardvueRecords could not write the settings record into ${FOLDER}")
  endif()
endif()
