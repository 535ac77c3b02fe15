# The web page back end, as the top CMakeLists.txt includes it: the program
# compiled by Emscripten to WebAssembly, over the page's DOM. Its sources are
# listed in platform/web/CMakeLists.txt.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "The web back end is built with Emscripten: emcmake cmake -S . -B build-web")
endif()
set(LUDORIA_BACKEND_END_TO_END tests/web)  # the page in a real headless Chromium
set(LUDORIA_BACKEND_PROBES "")
