#!/usr/bin/env python3
"""fake-portal.py R G B | fake-portal.py MODE: a desktop portal on the session bus that offers
only the color pick (org.freedesktop.portal.Screenshot, version 2) and answers every PickColor,
as the portal does, through the request object it names, with the color (R, G, B), each 0 to 1.
Weston runs no portal of its own. Prints "picked" for each pick asked, and "ready" once it owns
its name. A MODE makes it misbehave:
  silent      never answers PickColor
  error       answers PickColor with a D-Bus error
  failed      responds with code 2 (the portal failed)
  nan, negative, above, missing, wrong
              responds with success and a color of NaN, of -0.5, of 1.5, no color, a string
  ownhandle   names a request object of its own, not the one the token asks for, and answers there
              with (1.0, 0.6, 0.2)
  hung        answers nothing at all: its loop stalls on the first question, of its version"""
import math
import sys
import time

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

MODE = sys.argv[1] if len(sys.argv) == 2 else "good"
COLOR = tuple(float(c) for c in sys.argv[1:4]) if MODE == "good" else (1.0, 0.6, 0.2)
ANSWERS = {
    "nan": {"color": GLib.Variant("(ddd)", (math.nan, 0.5, 0.5))},
    "negative": {"color": GLib.Variant("(ddd)", (-0.5, 0.5, 0.5))},
    "above": {"color": GLib.Variant("(ddd)", (1.5, 0.5, 0.5))},
    "missing": {},
    "wrong": {"color": GLib.Variant("s", "blue")},
}
XML = """
<node>
  <interface name="org.freedesktop.portal.Screenshot">
    <method name="PickColor">
      <arg type="s" name="parent_window" direction="in"/>
      <arg type="a{sv}" name="options" direction="in"/>
      <arg type="o" name="handle" direction="out"/>
    </method>
    <property name="version" type="u" access="read"/>
  </interface>
</node>
"""
PATH = "/org/freedesktop/portal/desktop"


def on_call(connection, sender, path, interface, method, parameters, invocation):
    _, options = parameters.unpack()
    token = options.get("handle_token", "t")
    handle = f"{PATH}/request/{sender[1:].replace('.', '_')}/{token}"
    if MODE == "ownhandle":
        handle = f"{PATH}/request/elsewhere/r{token}"
    print("picked", flush=True)
    if MODE == "silent":
        return  # the invocation is never answered
    if MODE == "error":
        invocation.return_dbus_error("org.freedesktop.portal.Error.Failed", "no pick today")
        return
    invocation.return_value(GLib.Variant("(o)", (handle,)))

    def respond():
        code = 2 if MODE == "failed" else 0
        results = ANSWERS.get(MODE, {"color": GLib.Variant("(ddd)", COLOR)})
        connection.emit_signal(None, handle, "org.freedesktop.portal.Request", "Response",
                               GLib.Variant("(ua{sv})", (code, results)))
        return False

    GLib.timeout_add(100, respond)


def on_get(connection, sender, path, interface, name):
    if MODE == "hung":
        # A property read cannot be left unanswered in GDBus: the whole loop stalls instead, as
        # a hung portal's does, for far longer than the program waits.
        time.sleep(30)
    return GLib.Variant("u", 2) if name == "version" else None


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(XML)
    connection.register_object(PATH, node.interfaces[0], on_call, on_get, None)


def on_name(connection, name):
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, None)
GLib.MainLoop().run()
