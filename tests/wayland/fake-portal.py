#!/usr/bin/env python3
"""fake-portal.py R G B: a desktop portal on the session bus that offers only the color pick
(org.freedesktop.portal.Screenshot, version 2) and answers every PickColor, as the portal does,
through the request object it names, with the color (R, G, B), each 0 to 1. Weston runs no
portal of its own. Prints "picked" for each pick asked, and "ready" once it owns its name."""
import sys

import gi

gi.require_version("Gio", "2.0")
from gi.repository import Gio, GLib  # noqa: E402

COLOR = tuple(float(c) for c in sys.argv[1:4])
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
    invocation.return_value(GLib.Variant("(o)", (handle,)))
    print("picked", flush=True)

    def respond():
        results = {"color": GLib.Variant("(ddd)", COLOR)}
        connection.emit_signal(None, handle, "org.freedesktop.portal.Request", "Response",
                               GLib.Variant("(ua{sv})", (0, results)))
        return False

    GLib.timeout_add(100, respond)


def on_get(connection, sender, path, interface, name):
    return GLib.Variant("u", 2) if name == "version" else None


def on_bus(connection, name):
    node = Gio.DBusNodeInfo.new_for_xml(XML)
    connection.register_object(PATH, node.interfaces[0], on_call, on_get, None)


def on_name(connection, name):
    print("ready", flush=True)


Gio.bus_own_name(Gio.BusType.SESSION, "org.freedesktop.portal.Desktop",
                 Gio.BusNameOwnerFlags.NONE, on_bus, on_name, None)
GLib.MainLoop().run()
