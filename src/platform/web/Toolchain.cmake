# Settings of a browser build (emcmake cmake). Sounds and the sound catalogue
# are made by a native build, named by TOYBELT_NATIVE_BUILD; the generator and
# espeak-ng do not run under emscripten.
set(TOYBELT_NATIVE_BUILD "" CACHE PATH "Native build tree that holds the generated sounds and catalogue")
if(NOT TOYBELT_NATIVE_BUILD OR NOT EXISTS ${TOYBELT_NATIVE_BUILD}/assets/SoundCatalog.cpp)
  message(FATAL_ERROR "a browser build needs -DTOYBELT_NATIVE_BUILD=DIR, a built native tree "
                      "(DIR/assets/SoundCatalog.cpp, DIR/assets/sounds and DIR/generated)")
endif()
set(TOYBELT_ASSET_DIR ${TOYBELT_NATIVE_BUILD}/assets/sounds)
set(TOYBELT_GENERATED_DIR ${TOYBELT_NATIVE_BUILD}/generated)
set(TOYBELT_APP OFF)
set(TOYBELT_BENCH OFF)

# The belts catch exceptions; emscripten switches them off by default.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

add_library(toybelt_soundcatalog STATIC ${TOYBELT_NATIVE_BUILD}/assets/SoundCatalog.cpp)
target_include_directories(toybelt_soundcatalog PUBLIC ${CMAKE_SOURCE_DIR}/assets)
target_compile_features(toybelt_soundcatalog PUBLIC cxx_std_20)

# In the browser the probe asks the site itself by default (a file next to
# the page, fetched past every cache), so "offline" means the device is.
set(TOYBELT_WEB_PROBE_URL "probe.txt" CACHE STRING "Connectivity probe address in the browser, relative to the page")
