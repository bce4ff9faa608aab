// The arithmetic of the window's layout, apart from any widget: which places
// and sizes the controls take for a given client area.
#ifndef SUMORA_WINDOW_LAYOUT_H_
#define SUMORA_WINDOW_LAYOUT_H_

#include <array>

#include "window/control_table.h"

namespace sumora {

// Every place or size written to a control is held to this range, the way
// the window system of the original platform stores coordinates.
inline constexpr int kMaxCoordinate = 32627;

// A width or height as a control takes it: negative becomes 0, at most
// kMaxCoordinate.
int ClampExtent(int value);
// A left or top as a control takes it: -kMaxCoordinate .. kMaxCoordinate.
int ClampPosition(int value);

// Heading row, button bar and bottom margin together.
inline constexpr int kFixedRows = 66;

// What the layout writes for a client area of the given size.
struct LayoutPlan {
  int options_frame_left;
  int input_box_width;
  int output_box_width;
  int output_box_height;
  int input_box_height;
  int button_bar_width;
  int decimals_panel_left;  // inside the button bar
  int button_bar_top;
  int output_box_top;
};

// Each value is computed in double precision and truncated toward zero; the
// tops are sums of values already held to the control ranges.
// PlanLayout(412, 328): edit boxes 408 x 131, button bar at 163, output at 195.
// Below a client height of 66 both edit boxes are 0 high.
LayoutPlan PlanLayout(int client_width, int client_height);

// Every control's place relative to its parent for a client area of the
// given size: the designed places with the plan's values written over them.
// The main window's own entry is the client area at 0, 0.
using ControlPlaces = std::array<Rect, kRoleCount>;
ControlPlaces PlaceControls(int client_width, int client_height);

// A control's place relative to the window's client area: its own place
// plus those of the containers around it.
Rect PlaceInWindow(const ControlPlaces& places, Role role);

}  // namespace sumora

#endif  // SUMORA_WINDOW_LAYOUT_H_
