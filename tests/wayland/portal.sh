# The tests' fake desktop portal (fake-portal.py) on the session bus. Source it after weston.sh,
# once start_weston has made the runtime directory. start_portal ARGS... starts one with those
# arguments, its output in $portal_log, and returns once it owns its name; stop_portal ends it and
# returns once the name is free for the next.
portal=
portal_log=$XDG_RUNTIME_DIR/portal.log
start_portal() {
  : >"$portal_log"
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/fake-portal.py" "$@" >"$portal_log" &
  portal=$!
  for _ in $(seq 100); do
    grep -q ready "$portal_log" && return 0
    sleep 0.1
  done
  fail "the portal did not take its name"
}
stop_portal() {
  kill "$portal" 2>/dev/null || true
  wait "$portal" 2>/dev/null || true
  portal=
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop |
      grep -q 'boolean false' && return 0
    sleep 0.1
  done
}
