#!/usr/bin/python3
# A notification service of our own on the session bus: it answers Notify and
# CloseNotification, printing each call as a JSON line, runs the command given
# as its arguments, and ends with the command's exit status once the command
# is done and every notification it posted has been withdrawn (or after 20 s,
# so a lost withdrawal fails the test instead of hanging it).
# Needs Debian's python3-dbus and python3-gi (run it with /usr/bin/python3).
import json
import subprocess
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

IFACE = "org.freedesktop.Notifications"


def emit(call):
    # One write a line: the probe shares the pipe, and print() writes the
    # line and its end apart when Python runs unbuffered (PYTHONUNBUFFERED).
    sys.stdout.write(json.dumps(call) + "\n")
    sys.stdout.flush()


class Notifications(dbus.service.Object):
    def __init__(self, bus):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.next_id = 41
        self.open = 0
        self.on_change = None

    @dbus.service.method(IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app, replaces, icon, summary, body, actions, hints, timeout):
        self.next_id += 1
        self.open += 1
        emit({"call": "Notify", "id": self.next_id, "app": str(app), "icon": str(icon), "summary": str(summary),
              "body": str(body), "hints": sorted(str(k) for k in hints.keys())})
        return dbus.UInt32(self.next_id)

    @dbus.service.method(IFACE, in_signature="u", out_signature="")
    def CloseNotification(self, nid):
        emit({"call": "CloseNotification", "id": int(nid)})
        self.open -= 1
        if self.on_change:
            self.on_change()


def main():
    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    name = dbus.service.BusName(IFACE, bus, do_not_queue=True)
    service = Notifications(bus)
    loop = GLib.MainLoop()
    child = subprocess.Popen(sys.argv[1:])
    status = []

    def finish_when_all_closed():
        # Withdrawals the child sent before it ended may still be on their way.
        if status and service.open <= 0:
            loop.quit()

    def done(pid, code):
        status.append(code)
        finish_when_all_closed()

    service.on_change = finish_when_all_closed
    GLib.child_watch_add(GLib.PRIORITY_LOW, child.pid, done)
    GLib.timeout_add_seconds(20, loop.quit)
    loop.run()
    del name, service
    sys.exit(0 if status and status[0] == 0 else 1)


if __name__ == "__main__":
    main()
