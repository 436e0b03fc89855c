# Car models: tools/car_models writes the entity prefab "Car/<Model>" of every row of the vehicle
# sheet, then renders each one offscreen to its icon sprite "Car/<Icon>", each step in one
# process. Unchanged prefabs are not rewritten, so the icons are redrawn only when a model (or
# the tool) changed.
set(CAR_SHEET ${ASSET_SRC}/Game/Table/Vehicle.csv)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CAR_SHEET})
set(CAR_PREFABS)
set(CAR_ICONS)
set(car_model_col -1)
file(STRINGS ${CAR_SHEET} car_lines)
foreach(line ${car_lines})
  if(line MATCHES "^#" OR line MATCHES "^[ \t\r]*$")
    continue()
  endif()
  string(REPLACE "," ";" cells "${line}")
  if(car_model_col EQUAL -1)
    set(i 0)
    foreach(cell ${cells})
      if(cell MATCHES "^Model:")
        set(car_model_col ${i})
      elseif(cell MATCHES "^Icon:")
        set(car_icon_col ${i})
      endif()
      math(EXPR i "${i} + 1")
    endforeach()
    continue()
  endif()
  list(GET cells ${car_model_col} model)
  list(GET cells ${car_icon_col} icon)
  list(APPEND CAR_PREFABS ${ASSET_OUT}/Game/Entity/Car/${model}.json)
  list(APPEND CAR_ICONS ${ASSET_OUT}/Game/UI/Sprites/Car/${icon}.png)
endforeach()

set(CAR_BAND_TEXTURE ${ASSET_OUT}/Game/Texture/CaterpillarBand.png)
add_custom_command(OUTPUT ${CAR_PREFABS} ${CAR_BAND_TEXTURE}
  COMMAND car_models prefabs ${CAR_SHEET} ${ASSET_OUT}/Game
  DEPENDS ${CAR_SHEET} car_models
  COMMENT "Writing car model prefabs" VERBATIM)
add_custom_command(OUTPUT ${CAR_ICONS}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy
          $<TARGET_FILE:car_models> icons ${CAR_SHEET} ${GEARYARD_ASSET_ROOT} ${ASSET_OUT}/Game/UI/Sprites/Car
  DEPENDS ${CAR_PREFABS} ${CAR_BAND_TEXTURE} car_models
  COMMENT "Rendering car icons" VERBATIM)
list(APPEND ASSET_OUTPUTS ${CAR_PREFABS} ${CAR_BAND_TEXTURE} ${CAR_ICONS})
