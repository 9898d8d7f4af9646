# A record macro that leaves out a field must fail to compile. Each case compiles
# testing/record_compile_check.cpp (syntax only) with one faulty record and expects its message.
set(_record_check ${CMAKE_SOURCE_DIR}/platform/engine/testing/record_compile_check.cpp)
# The system folder stays out of -I, where it would break the standard headers' include_next.
set(_record_includes
  "$<REMOVE_DUPLICATES:$<FILTER:$<TARGET_PROPERTY:orvel_engine,INCLUDE_DIRECTORIES>,EXCLUDE,^/usr/include$>>")
foreach(entry
    "MISSING_FIELD|leaves out a field"
    "MISSING_OWN_FIELD|leaves out a field"
    "REPEATED_FIELD|names a field twice"
    "NOT_AGGREGATE|cannot be counted"
    "UNNAMED_BASE|cannot be counted")
  string(REPLACE "|" ";" parts "${entry}")
  list(GET parts 0 fault)
  list(GET parts 1 message)
  add_test(NAME RecordCompileFails.${fault}
    COMMAND ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -DORVEL_RECORD_FAULT_${fault}
            "$<$<BOOL:${_record_includes}>:-I$<JOIN:${_record_includes},;-I>>"
            ${_record_check}
    COMMAND_EXPAND_LISTS)
  set_tests_properties(RecordCompileFails.${fault} PROPERTIES
    PASS_REGULAR_EXPRESSION "ORVEL_RECORD\\(Incomplete, \\.\\.\\.\\)[^\n]*${message}")
endforeach()
