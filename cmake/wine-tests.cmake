# The Windows tests run under Wine: GoogleTest is built for Windows from Debian's sources, and
# CTest starts every test program through build-windows/wine-run, which keeps the build's one
# Wine prefix inside the build folder (cmake/wine-prefix.sh makes it and sets Wine's locale).
set(ADIF2TABULON_UNDER_WINE ON)
# Wine shows the Linux root as drive Z:, so a Linux path becomes a Windows one with it in front.
set(ADIF2TABULON_HOST_DRIVE "Z:")

set(ADIF2TABULON_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH
  "GoogleTest's sources (Debian package googletest)")
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(${ADIF2TABULON_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest
  EXCLUDE_FROM_ALL)

set(ADIF2TABULON_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
set(ADIF2TABULON_WINE_RUN ${PROJECT_BINARY_DIR}/wine-run)
configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.in ${ADIF2TABULON_WINE_RUN} @ONLY
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ
  WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ADIF2TABULON_WINE_RUN})

# One Wine server for the whole run: started before the first test, stopped after the last.
add_test(NAME wine_start COMMAND ${ADIF2TABULON_WINE_RUN} --start)
add_test(NAME wine_stop COMMAND ${ADIF2TABULON_WINE_RUN} --stop)
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)

# The tests that open windows share the prefix too, but a Wine server serves one display: each
# of them starts its own, one at a time, after the tests without a display have stopped theirs.
function(adif2tabulon_wine_display_tests)
  set_tests_properties(${ARGN} PROPERTIES DEPENDS wine_stop RESOURCE_LOCK wine_display)
endfunction()

# Each test program is one CTest test that runs all its cases: Wine takes a moment to start a
# process, which would dominate if every case ran as a process of its own. The program's output
# names each case, skipped ones with their reason.
function(adif2tabulon_wine_test name)
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine TIMEOUT 900)
endfunction()

# Both platforms must write the same bytes: the Linux program, built elsewhere (tools/test builds
# it into build-test), and this build's Windows program convert the same logs.
set(ADIF2TABULON_LINUX_CLI "${PROJECT_SOURCE_DIR}/build-test/adif2tabulon-cli" CACHE FILEPATH
  "The Linux adif2tabulon-cli the Windows one is compared with")
function(adif2tabulon_same_bytes_test)
  add_test(NAME same_bytes_as_linux
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/cli/same_bytes_test.sh ${ADIF2TABULON_LINUX_CLI}
      $<TARGET_FILE:adif2tabulon-cli> ${ADIF2TABULON_WINE_RUN}
      ${PROJECT_SOURCE_DIR}/tests/fixtures ${ADIF2TABULON_SAMPLES})
  set_tests_properties(same_bytes_as_linux PROPERTIES FIXTURES_REQUIRED wine
    SKIP_RETURN_CODE 77 TIMEOUT 600)
endfunction()

# Linked statically: the programs import Windows' own DLLs only, none of MinGW's run-time DLLs
# (libstdc++-6, libgcc_s_seh-1, libwinpthread-1), so they run on Windows as they are.
add_test(NAME cli_needs_no_mingw_dlls
  COMMAND bash -c "${CMAKE_OBJDUMP} -p \"$1\" | grep 'DLL Name:' && ! ${CMAKE_OBJDUMP} -p \"$1\" | grep -i 'DLL Name: lib'"
    -- $<TARGET_FILE:adif2tabulon-cli>)
