# Each thread slot (the installed answer watch, password doubt, session upkeep and failure
# box, and the open refresh round) is defined in libvelk_thread_slots.so and in nothing else:
# liblindqor.so and the client programs hold no copy of their own, not even a local one, and
# refer to the shared object's. A copy in the library was how its requests (a picker's tree, the bill editors'
# goods) reached none of the program's watchers.
#   cmake -DNM=<nm> -DSLOTS=<libvelk_thread_slots.so> -DLIBRARY=<liblindqor.so>
#         -DPROGRAMS=<program,program...> -P check_one_definition.cmake
cmake_minimum_required(VERSION 3.25)
set(slots
    "velk::clientnet::ThreadInstalled<velk::clientnet::AnswerWatch>::t_installed"
    "velk::clientnet::ThreadInstalled<velk::clientnet::PasswordDoubt>::t_installed"
    "velk::clientnet::ThreadInstalled<velk::clientnet::SessionUpkeep>::t_installed"
    "velk::clientnet::ThreadInstalled<velk::clientui::FailureBox>::t_installed"
    "velk::clientnet::RefreshRound::t_round")

# The slots that `nm -C <options> <file>` names, as a list.
function(slots_named out file)
  execute_process(COMMAND ${NM} -C ${ARGN} ${file} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "nm failed on ${file}")
  endif()
  set(named "")
  foreach(slot IN LISTS slots)
    string(FIND "${symbols}" " ${slot}\n" at)
    if(NOT at EQUAL -1)
      list(APPEND named "${slot}")
    endif()
  endforeach()
  set(${out} "${named}" PARENT_SCOPE)
endfunction()

slots_named(defined ${SLOTS} -D --defined-only)
slots_named(referred ${LIBRARY} -D --undefined-only)
foreach(slot IN LISTS slots)
  if(NOT slot IN_LIST defined)
    message(FATAL_ERROR "${SLOTS} does not define ${slot}")
  endif()
  if(NOT slot IN_LIST referred)
    message(FATAL_ERROR "${LIBRARY} does not refer to the shared ${slot}")
  endif()
endforeach()
string(REPLACE "," ";" programs "${PROGRAMS}")
foreach(file IN LISTS LIBRARY programs)
  slots_named(copies ${file} --defined-only)
  if(copies)
    message(FATAL_ERROR "${file} holds copies of its own of ${copies}")
  endif()
endforeach()
