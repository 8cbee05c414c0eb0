#!/usr/bin/python3
# A notification service of our own on the session bus: it answers Notify and
# CloseNotification, printing each call as a JSON line, runs the command given
# as its arguments, and ends with the command's exit status once the command
# is done and every call already sent has been read.
# Needs Debian's python3-dbus and python3-gi (run it with /usr/bin/python3).
import json
import subprocess
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = "org.freedesktop.Notifications"


class Notifications(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.next_id = 41

    @dbus.service.method(IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.next_id += 1
        print(json.dumps({"call": "Notify", "id": self.next_id, "app": str(app), "icon": str(icon),
                          "summary": str(summary), "body": str(body),
                          "hints": sorted(str(k) for k in hints.keys())}), flush=True)
        return dbus.UInt32(self.next_id)

    @dbus.service.method(IFACE, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        print(json.dumps({"call": "CloseNotification", "id": int(nid)}), flush=True)


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(IFACE, bus, do_not_queue=True)
    service = Notifications(bus)
    loop = GLib.MainLoop()
    child = subprocess.Popen(sys.argv[1:])
    status = []

    def done(pid, code):
        status.append(code)
        # Calls the child sent before it ended are read before we stop.
        GLib.idle_add(loop.quit)

    GLib.child_watch_add(GLib.PRIORITY_LOW, child.pid, done)
    loop.run()
    context = loop.get_context()
    while context.pending():
        context.iteration(False)
    del name, service
    sys.exit(0 if status and status[0] == 0 else 1)


if __name__ == "__main__":
    main()
