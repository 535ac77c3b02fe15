# The web page back end, as the top CMakeLists.txt includes it: the program
# compiled by Emscripten to WebAssembly, over the page's DOM. Its sources are
# listed in platform/web/CMakeLists.txt.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "The web back end is built with Emscripten: emcmake cmake -S . -B build-web")
endif()
set(LUDORIA_BACKEND_END_TO_END tests/web)  # the page in a real headless Chromium
set(LUDORIA_BACKEND_PROBES "")
# The page's Content-Security-Policy, which dom.js is written for, in the
# program's page and in the window tests' page alike: only the page's own
# files, and the WebAssembly compiler; no inline script or style, no eval,
# nothing from elsewhere. The program's page, which carries its script and
# style inline, allows those alone, by their hashes (app/web/CMakeLists.txt). The manifest falls under default-src: a
# manifest-src of its own would be a console error in WebKit, which knows none.
set(LUDORIA_WEB_CSP "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self'; \
connect-src 'self'; worker-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'")
