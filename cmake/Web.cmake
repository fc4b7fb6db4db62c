# The web build (emscripten; ./dev web configures it): the libraries come from the sysroot that
# tools/web/sysroot.sh builds, passed in CMAKE_FIND_ROOT_PATH; the data is packed at /assets.
# Exceptions are on everywhere, as the game throws through its libraries, and as WebAssembly's own
# instructions: emscripten's older kind sends every call that may throw through JavaScript, which
# made the slowest frame of a scene switch a third longer.
# EM_ASM's JavaScript trips two pedantic warnings; libc++ 13 has only the experimental coroutines.
add_compile_options(-fwasm-exceptions -Wno-dollar-in-identifier-extension
  -Wno-gnu-zero-variadic-macro-arguments -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)
set(ZANDREL_ASSET_DIR /assets)
# Only the game: the tests and benchmarks are native.
set(ZANDREL_TESTS OFF CACHE BOOL "" FORCE)
set(ZANDREL_BENCH OFF CACHE BOOL "" FORCE)
set(ZANDREL_FUZZ OFF CACHE BOOL "" FORCE)
# The fonts packed with the data (./dev web passes subsets of them).
if(NOT ZANDREL_WEB_FONT)
  set(ZANDREL_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
endif()
if(NOT ZANDREL_WEB_FONT_BOLD)
  set(ZANDREL_WEB_FONT_BOLD /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf)
endif()
