# The layering rule of docs/DEVELOPING.md, checked on the includes of every source file:
# platform includes nothing of the system; wire only platform; the server and the clients
# never include each other's code; no client program includes another's (what the bill and
# the warehouse clients share lives below both, in billcommon). Tests and test harnesses
# (tests/, testing/) may reach the server's test harness. Run as
#   cmake -DSOURCE_DIR=<top of the tree> -P check_layering.cmake
# and fails with one line per include that breaks the rule.
cmake_minimum_required(VERSION 3.25)

# What the code of each area may include, besides its own folder and the standard/Qt headers.
set(allowed_platform platform)
set(allowed_wire platform wire)
set(allowed_server platform wire server)
set(allowed_clientnet platform wire clientnet)
set(allowed_selectlib platform wire clientnet selectlib)
set(client_base platform wire clientnet selectlib)
set(allowed_finance ${client_base} finance)
set(allowed_billcommon ${client_base} billcommon)
set(allowed_bills ${client_base} billcommon bills)
set(allowed_warehouse ${client_base} billcommon warehouse)
set(allowed_opening ${client_base} opening)
set(allowed_restarter platform restarter)
set(areas platform wire server clientnet selectlib billcommon finance bills warehouse opening restarter)

set(broken "")
foreach(area IN LISTS areas)
  file(GLOB_RECURSE files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${area}/*.h ${SOURCE_DIR}/${area}/*.cpp)
  foreach(file IN LISTS files)
    set(allowed ${allowed_${area}})
    if(file MATCHES "/(tests|testing)/")
      list(APPEND allowed server)
    endif()
    file(STRINGS ${SOURCE_DIR}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()  # a header beside the file
      endif()
      string(REGEX REPLACE "/.*$" "" top "${header}")
      if(NOT top IN_LIST areas)
        continue()
      endif()
      if(NOT top IN_LIST allowed)
        string(APPEND broken "  ${file} includes ${header}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "includes that break the layering rule (docs/DEVELOPING.md):\n${broken}")
endif()
