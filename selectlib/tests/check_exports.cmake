# The library exports its interface and nothing else: every dynamic symbol it defines belongs
# to one of its exported classes and records or to RequestInvtList (the bill editors' goods
# list), each of the five classes and that function is there, and none of its own copies of
# the communication layer or platform/ui leaks out (a leaked copy would bind to, or be bound
# by, the client program's own).
#   cmake -DLIBRARY=<path to liblindqor.so> -DNM=<nm> -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only -C ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${symbols}")
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES " (_init|_fini|_edata|_end|__bss_start)$")
    continue()
  endif()
  if(NOT line MATCHES "velk::selectlib::(CSelectIdCtrl|CSelectMembRecDialog|CSelectBsRlRecDialog|CSelectInvtRecDialog|CSelectMbBrRecDialog|_SAS_MEMBERREC|_SAS_INVENTORYREC|RequestInvtList)")
    message(FATAL_ERROR "exported beyond the interface: ${line}")
  endif()
endforeach()
if(NOT symbols MATCHES "velk::selectlib::RequestInvtList")
  message(FATAL_ERROR "RequestInvtList is not exported")
endif()
foreach(cls CSelectIdCtrl CSelectMembRecDialog CSelectBsRlRecDialog CSelectInvtRecDialog CSelectMbBrRecDialog)
  if(NOT symbols MATCHES "velk::selectlib::${cls}::")
    message(FATAL_ERROR "${cls} is not exported")
  endif()
endforeach()
# The picker is a widget: without its type information a client's dynamic_cast or
# findChild<CSelectIdCtrl*> finds nothing across the library boundary.
if(NOT symbols MATCHES "typeinfo for velk::selectlib::CSelectIdCtrl\n")
  message(FATAL_ERROR "CSelectIdCtrl has no exported type information")
endif()
