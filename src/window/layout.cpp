/*
 * Turns a client-area size into the places of the controls that resize, starting from each
 * control's designed place in the control table. PlanLayout computes the varying values in double
 * precision, then truncates and clamps them. PlaceControls writes them over a copy of the designed
 * places, and PlaceInWindow adds up parent offsets to give window coordinates.
 */
#include "window/layout.h"

#include <algorithm>

#include "text/number.h"

namespace sumora {

int ClampExtent(int value) { return std::clamp(value, 0, kMaxCoordinate); }

int ClampPosition(int value) {
  return std::clamp(value, -kMaxCoordinate, kMaxCoordinate);
}

LayoutPlan PlanLayout(int client_width, int client_height) {
  const double cw = client_width;
  const double ch = client_height;
  const double options_width = Control(Role::kOptionsFrame).place.width;
  const double panel_width = Control(Role::kDecimalsPanel).place.width;
  LayoutPlan plan{};
  // 1. to 7.: the options at the right end, the edit boxes sharing the height
  // left over by the fixed rows, the button bar across the whole width.
  plan.options_frame_left =
      ClampPosition(TruncateToInteger(cw - options_width));
  plan.input_box_width = ClampExtent(TruncateToInteger(cw - 4));
  plan.output_box_width = ClampExtent(TruncateToInteger(cw - 4));
  // Both edit boxes split the height left after the fixed rows. Height 328 gives (328 - 66) / 2 =
  // 131 each, and any height under 66 gives a negative that clamps to 0.
  plan.output_box_height =
      ClampExtent(TruncateToInteger((ch - kFixedRows) / 2));
  plan.input_box_height = ClampExtent(TruncateToInteger((ch - kFixedRows) / 2));
  plan.button_bar_width = ClampExtent(TruncateToInteger(cw));
  plan.decimals_panel_left = ClampPosition(TruncateToInteger(cw - panel_width));
  // 8. and 9.: stacked below the input box, from the values as written.
  plan.button_bar_top = ClampPosition(TruncateToInteger(
      static_cast<double>(Control(Role::kInputBox).place.top) +
      plan.input_box_height));
  plan.output_box_top =
      ClampPosition(TruncateToInteger(static_cast<double>(plan.button_bar_top) +
                                      Control(Role::kButtonBar).place.height));
  return plan;
}

ControlPlaces PlaceControls(int client_width, int client_height) {
  ControlPlaces places;
  for (const ControlSpec& control : ControlTable()) {
    places[Index(control.role)] = control.place;
  }
  // The main window entry becomes the client area itself, so it reports the current size, not the
  // designed one.
  places[Index(Role::kMainWindow)] = {0, 0, client_width, client_height};
  const LayoutPlan plan = PlanLayout(client_width, client_height);
  places[Index(Role::kOptionsFrame)].left = plan.options_frame_left;
  places[Index(Role::kInputBox)].width = plan.input_box_width;
  places[Index(Role::kInputBox)].height = plan.input_box_height;
  places[Index(Role::kOutputBox)].width = plan.output_box_width;
  places[Index(Role::kOutputBox)].height = plan.output_box_height;
  places[Index(Role::kOutputBox)].top = plan.output_box_top;
  places[Index(Role::kButtonBar)].width = plan.button_bar_width;
  places[Index(Role::kButtonBar)].top = plan.button_bar_top;
  places[Index(Role::kDecimalsPanel)].left = plan.decimals_panel_left;
  return places;
}

Rect PlaceInWindow(const ControlPlaces& places, Role role) {
  Rect place = places[Index(role)];
  // Climbs the parent chain up to the main window, adding each container's left and top. The main
  // window's own offset is never added, so the result stays relative to the client area.
  for (Role parent = Control(role).parent; parent != Role::kMainWindow;
       parent = Control(parent).parent) {
    place.left += places[Index(parent)].left;
    place.top += places[Index(parent)].top;
  }
  return place;
}

}  // namespace sumora
