# The two faces ship in the asset root (Assets/Game/Font/), so a build that has no system fonts
# (the browser) reads the same files the desktop finds in the Debian font packages. Each is cut
# down to the characters the game can show (tools/font_subset): DejaVu alone is 1.4 MB whole.
find_program(FONT_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
execute_process(COMMAND ${FONT_PYTHON} -c "import fontTools.subset" RESULT_VARIABLE font_tools_missing
                OUTPUT_QUIET ERROR_QUIET)
if(font_tools_missing)
  message(FATAL_ERROR "python3-fonttools is missing: scripts/setup installs it")
endif()
file(GLOB_RECURSE FONT_TEXT_SOURCES CONFIGURE_DEPENDS ${ASSET_SRC}/Game/*.json ${ASSET_SRC}/Game/*.csv
     ${ASSET_SRC}/Game/*.asset ${PROJECT_SOURCE_DIR}/game/*.cpp ${PROJECT_SOURCE_DIR}/game/*.h)
set(FONT_SUBSETTER ${PROJECT_SOURCE_DIR}/tools/font_subset/subset_font.py)
foreach(font truetype/dejavu/DejaVuSans.ttf truetype/dejavu/DejaVuSans-Bold.ttf
             opentype/league-spartan/LeagueSpartan-Bold.otf)
  get_filename_component(name ${font} NAME)
  find_file(FONT_${name} ${name} PATHS /usr/share/fonts /usr/local/share/fonts PATH_SUFFIXES
            truetype/dejavu opentype/league-spartan NO_DEFAULT_PATH)
  if(NOT FONT_${name})
    message(FATAL_ERROR "font ${name} is missing: scripts/setup installs fonts-dejavu-core and fonts-league-spartan")
  endif()
  set(out ${ASSET_OUT}/Game/Font/${name})
  add_custom_command(OUTPUT ${out}
    COMMAND ${FONT_PYTHON} ${FONT_SUBSETTER} ${FONT_${name}} ${out} ${FONT_TEXT_SOURCES}
    DEPENDS ${FONT_${name}} ${FONT_SUBSETTER} ${FONT_TEXT_SOURCES}
    COMMENT "Font ${name}" VERBATIM)
  list(APPEND ASSET_OUTPUTS ${out})
endforeach()
