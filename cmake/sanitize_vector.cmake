# libstdc++'s container annotations, so ASan sees reads past a vector's end that stay inside its
# capacity. Everything linked together must agree on them: GoogleTest is built here from
# Debian's sources (package googletest) with the same flags, as the prebuilt one would make
# ASan report overflows that are not there.
if(NOT ORVEL_SANITIZE_VECTOR)
  return()
endif()
add_compile_definitions(_GLIBCXX_SANITIZE_VECTOR _GLIBCXX_SANITIZE_STD_ALLOCATOR)
if(ORVEL_BUILD_TESTS)
  set(ORVEL_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian: googletest)")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ORVEL_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Its project names them GTest::gtest, GTest::gmock, GTest::gmock_main, as the package does.
endif()
