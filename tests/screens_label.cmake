# The tests of screens that live outside the screens' folders (the shell's own pages and
# controls, and the keys every tappable control answers) run in their area's binary and keep the
# screens label beside its own. Read by CTest after the binaries have listed their tests.
foreach(test IN LISTS shell_tests_TESTS)
  if(test MATCHES "^(BlockedScreenTest|DatabaseProblemScreenTest|ShareOut|SupportButtonPlacement|SupportTest|SyncProblemsTest|SyncStatusArea|SyncStatusAreaTest|TillStatusBanner|TillStatusBannerTest)\\.")
    set_tests_properties("${test}" PROPERTIES LABELS "shell;screens")
  endif()
endforeach()
foreach(test IN LISTS ui_tests_TESTS)
  if(test MATCHES "^(TappableKeysTest)\\.")
    set_tests_properties("${test}" PROPERTIES LABELS "ui;screens")
  endif()
endforeach()
