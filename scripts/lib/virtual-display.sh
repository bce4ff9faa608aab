# Sourced by the scripts that show a window: a virtual display of their own
# (Xvfb with the openbox window manager) unless one is set, stopped again by
# stop_virtual_display (call it from the script's exit trap).

# Starts Xvfb on a free display number and openbox on it, and exports
# DISPLAY. Does nothing when DISPLAY is already set.
start_virtual_display() {
  [[ -n "${DISPLAY:-}" ]] && return 0
  local fifo
  fifo="$(mktemp -u)"
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" \
    >/dev/null 2>&1 &
  virtual_display_pids=("$!")
  local number
  read -r -t 20 number <"$fifo" || true
  rm -f "$fifo"
  [[ -n "$number" ]] || {
    echo "virtual display: Xvfb did not start" >&2
    return 1
  }
  export DISPLAY=":$number"
  openbox --sm-disable >/dev/null 2>&1 &
  virtual_display_pids+=("$!")
  # The window manager is ready when it has claimed the screen.
  for _ in $(seq 50); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
      break
    sleep 0.1
  done
}

stop_virtual_display() {
  local pid
  for pid in "${virtual_display_pids[@]:-}"; do
    [[ -n "$pid" ]] && kill "$pid" 2>/dev/null || true
  done
  virtual_display_pids=()
}
