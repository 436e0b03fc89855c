# Interface icons: every assets/Game/UI/Sprites/*.svg becomes a PNG of the size the SVG states.
find_program(RSVG_CONVERT rsvg-convert REQUIRED)
file(GLOB ICON_SOURCES CONFIGURE_DEPENDS ${ASSET_SRC}/Game/UI/Sprites/*.svg)
foreach(svg ${ICON_SOURCES})
  get_filename_component(name ${svg} NAME_WE)
  set(png ${ASSET_OUT}/Game/UI/Sprites/${name}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${ASSET_OUT}/Game/UI/Sprites
    COMMAND ${RSVG_CONVERT} --format png --output ${png} ${svg}
    DEPENDS ${svg}
    COMMENT "Icon ${name}.png" VERBATIM)
  list(APPEND ASSET_OUTPUTS ${png})
endforeach()
