# libFuzzer targets (the fuzz preset: clang, ASan and UBSan). Each target links only the
# libraries it reads through, plus the few sources above the platform it fuzzes; the build
# preset builds the orvel_fuzz target alone. Seed corpora live in fuzz/<target>/corpus.
if(NOT ORVEL_FUZZ)
  return()
endif()
if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "ORVEL_FUZZ needs clang (the fuzz preset sets it)")
endif()

add_custom_target(orvel_fuzz)
set_property(GLOBAL PROPERTY ORVEL_FUZZ_TARGETS "")

function(orvel_fuzz_target name)
  cmake_parse_arguments(A "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(fuzz_${name} ${CMAKE_SOURCE_DIR}/fuzz/${name}/${name}.cpp ${A_SOURCES})
  target_include_directories(fuzz_${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_definitions(fuzz_${name} PRIVATE ${ORVEL_DEFS})
  target_compile_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(fuzz_${name} PRIVATE ${A_DEPS})
  foreach(d ${A_DEPS})
    if(d MATCHES "^orvel_")
      target_compile_options(${d} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endforeach()
  add_dependencies(orvel_fuzz fuzz_${name})
  set_property(GLOBAL APPEND PROPERTY ORVEL_FUZZ_TARGETS ${name})
endfunction()

orvel_fuzz_target(date_time        DEPS orvel_base)
orvel_fuzz_target(encoders         DEPS orvel_base)
orvel_fuzz_target(storage          SOURCES ${CMAKE_SOURCE_DIR}/data/storage_format.cpp DEPS orvel_base)
orvel_fuzz_target(record           DEPS orvel_engine)
orvel_fuzz_target(player_prefs     DEPS orvel_engine)
orvel_fuzz_target(rich_text        DEPS orvel_uikit)
orvel_fuzz_target(log_masking      SOURCES ${CMAKE_SOURCE_DIR}/core/log_masking.cpp DEPS orvel_engine)
orvel_fuzz_target(url              SOURCES ${CMAKE_SOURCE_DIR}/backend/uri.cpp ${CMAKE_SOURCE_DIR}/platform/net/url.cpp
                                    DEPS orvel_base CURL::libcurl)
orvel_fuzz_target(error_translator SOURCES ${CMAKE_SOURCE_DIR}/core/error_translator.cpp DEPS orvel_engine)
orvel_fuzz_target(settings         SOURCES ${CMAKE_SOURCE_DIR}/core/app_settings.cpp ${CMAKE_SOURCE_DIR}/core/log.cpp
                                   DEPS orvel_engine)
orvel_fuzz_target(sandbox_request  SOURCES ${CMAKE_SOURCE_DIR}/sandbox/request_conversion.cpp
                                           ${CMAKE_SOURCE_DIR}/sandbox/message.cpp
                                           ${CMAKE_SOURCE_DIR}/sandbox/signature.cpp
                                           ${CMAKE_SOURCE_DIR}/sandbox/sessions.cpp
                                           ${CMAKE_SOURCE_DIR}/sandbox/path_table.cpp
                                           ${CMAKE_SOURCE_DIR}/platform/net/sigv4.cpp
                                           ${CMAKE_SOURCE_DIR}/platform/net/url.cpp
                                           ${CMAKE_SOURCE_DIR}/platform/net/header_list.cpp
                                   DEPS orvel_crypto Boost::headers nlohmann_json::nlohmann_json)
