# Read by the start scripts once BRV_HOME is set: without a display the program runs on the
# offscreen platform, on a screen of 1280 × 800 described in the work folder.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  mkdir -p "$BRV_HOME"
  printf '{"screens":[{"name":"ecran","x":0,"y":0,"width":1280,"height":800,"logicalDpi":96}]}' \
    >"$BRV_HOME/ecran.json"
  export QT_QPA_PLATFORM="offscreen:configfile=$BRV_HOME/ecran.json"
fi
