# The browser build: the libraries come from scripts/setup-web's prefix (GEARYARD_WEB_PREFIX), the
# header-only ones from the host's Debian packages linked into it, and GL from emscripten's GLES 3.
if(NOT GEARYARD_WEB_PREFIX)
  message(FATAL_ERROR "set GEARYARD_WEB_PREFIX to the folder scripts/setup-web printed")
endif()
set(WEB_INC ${GEARYARD_WEB_PREFIX}/include)
set(WEB_LIB ${GEARYARD_WEB_PREFIX}/lib)

function(web_library name)
  cmake_parse_arguments(W "" "" "INCLUDES;LIBS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${W_INCLUDES})
  target_link_libraries(${name} INTERFACE ${W_LIBS})
endfunction()

web_library(PkgConfig::SDL2 INCLUDES ${WEB_INC}/SDL2 LIBS ${WEB_LIB}/libSDL2.a)
web_library(PkgConfig::SDL2_TTF INCLUDES ${WEB_INC}/SDL2 ${WEB_INC}/freetype2
            LIBS ${WEB_LIB}/libSDL2_ttf.a ${WEB_LIB}/libfreetype.a)
web_library(PkgConfig::SDL2_MIXER INCLUDES ${WEB_INC}/SDL2 LIBS ${WEB_LIB}/libSDL2_mixer.a)
web_library(PkgConfig::EPOXY)
web_library(PkgConfig::BULLET INCLUDES ${WEB_INC}/bullet
            LIBS ${WEB_LIB}/libBulletDynamics.a ${WEB_LIB}/libBulletCollision.a ${WEB_LIB}/libLinearMath.a)
web_library(PkgConfig::STB INCLUDES ${WEB_INC}/stb LIBS ${WEB_LIB}/libstb.a)
web_library(glm::glm INCLUDES ${WEB_INC})
web_library(nlohmann_json::nlohmann_json INCLUDES ${WEB_INC})
web_library(Boost::headers INCLUDES ${WEB_INC})

# libc++ 13 has no <coroutine>: our stand-in, for this build only.
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/web/include)
add_compile_options(-fexceptions)
add_link_options(-fexceptions)

# Smallest code: against -O3 the binary sends 7 % less (1.06 against 1.13 MB brotli) and draws
# the same frames, which wait on the renderer rather than on the game's code.
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
add_link_options($<$<CONFIG:Release>:-Oz>)
