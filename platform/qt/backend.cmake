# The Qt 6 Widgets back end, as the top CMakeLists.txt includes it: the
# toolkit, found once for the whole build, and the folders of its own tests
# and probes. Its sources are listed in platform/qt/CMakeLists.txt.
find_package(Qt6 REQUIRED COMPONENTS Widgets Test)
set(LUDORIA_BACKEND_END_TO_END tests/e2e)  # the program under Xvfb, read over AT-SPI
set(LUDORIA_BACKEND_PROBES bench/first_frame bench/endurance)  # start-up and endurance against bare Qt
