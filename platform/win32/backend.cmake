# The Win32 back end, as the top CMakeLists.txt includes it: the toolkit is
# the system's own, so there is nothing to find; the folders of its own tests
# and probes. Its sources are listed in platform/win32/CMakeLists.txt.
set(LUDORIA_BACKEND_END_TO_END tests/windows)  # the probe process that reads the window under Wine
set(LUDORIA_BACKEND_PROBES bench/windows_start)  # the raw Win32 yardstick for start-up
