/*
 * Adds each shared widget component type to the registry passed in, one add call per type, and
 * keeps no state of its own.
 */
#include "game/ui/register_game_ui.h"

#include "game/ui/add_action_tu_buttons.h"
#include "game/ui/add_event_on_script.h"
#include "game/ui/button_disable_color.h"
#include "game/ui/button_system.h"
#include "game/ui/cancel_script.h"
#include "game/ui/check_box.h"
#include "game/ui/custom_check_box.h"
#include "game/ui/duble_text.h"
#include "game/ui/enabled_images.h"
#include "game/ui/image_info.h"
#include "game/ui/my_drop_down.h"
#include "game/ui/my_scroll_rect.h"
#include "game/ui/my_slider.h"
#include "game/ui/shut_script.h"
#include "platform/scene/registry.h"

// A new widget type needs both its header included above and an add line here, because add is a
// template that takes the component class itself.
void registerGameUiComponents(plat::ComponentRegistry& r) {
  r.add<CancelScript>();
  r.add<CheckBox>();
  r.add<CustomCheckBox>();
  r.add<ButtonSystem>();
  r.add<ButtonDisableColor>();
  r.add<mySlider>();
  r.add<myScrollRect>();
  r.add<MyDropDown>();
  r.add<DubleText>();
  r.add<EnabledImages>();
  r.add<addEventOnScript>();
  r.add<ImageInfo>();
  r.add<ShutScript>();
  r.add<AddActionTuButtons>();
}
