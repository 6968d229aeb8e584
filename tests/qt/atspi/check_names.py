#!/usr/bin/python3
"""kx2init as a screen reader sees it: every control that can take the focus in every window
shown has a name, and no two in one window share it. Starts its own virtual screen, session bus
and accessibility bus. Exit 0: all named; 1: unnamed or repeated names; 77: the packages it
needs are missing (the test is skipped)."""

import os
import shutil
import subprocess
import sys
import tempfile
import time

SKIP = 77
NOT_FOUND = 3


def skip(why):
    print("skipped: " + why)
    sys.exit(SKIP)


try:
    import pyatspi  # noqa: E402  (imported late: its absence is a skip, not an error)
except ImportError:
    pyatspi = None

LAUNCHER = "/usr/libexec/at-spi-bus-launcher"


def Read(pid):
    # The first run opens the options over the main window: two windows to read.
    app = WaitForApp(pid)
    if app is None:
        return NOT_FOUND
    time.sleep(1.0)
    return Check(app)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--read":
        return Read(int(sys.argv[2]))
    if len(sys.argv) < 2:
        print("usage: check_names.py KX2INIT")
        return 2
    kx2init = sys.argv[1]
    if pyatspi is None:
        skip("python3-pyatspi is not installed")
    for tool in ("Xvfb", "dbus-launch"):
        if shutil.which(tool) is None:
            skip(tool + " is not installed")
    if not os.access(LAUNCHER, os.X_OK):
        skip("at-spi2-core is not installed")
    return Run(kx2init)


def Run(kx2init):
    home = tempfile.mkdtemp(prefix="kx2-atspi-")
    runtime = os.path.join(home, "runtime")
    os.mkdir(runtime, 0o700)
    children = []
    bus_pid = 0
    try:
        # A display of our own, away from the numbers desktops and xvfb-run take first.
        number = next(n for n in range(140, 400) if not os.path.exists("/tmp/.X%d-lock" % n))
        display = ":%d" % number
        xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1600x1200x24", "-nolisten",
                                 "tcp"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        children.append(xvfb)
        for _ in range(100):
            if os.path.exists("/tmp/.X11-unix/X%d" % number):
                break
            time.sleep(0.05)
        env = dict(os.environ, DISPLAY=display, XDG_RUNTIME_DIR=runtime,
                   XDG_CONFIG_HOME=os.path.join(home, "config"), HOME=home,
                   QT_QPA_PLATFORM="xcb", QT_ACCESSIBILITY="1",
                   QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        out = subprocess.run(["dbus-launch", "--sh-syntax"], env=env, capture_output=True,
                             text=True, check=True).stdout
        for line in out.splitlines():
            if line.startswith("DBUS_SESSION_BUS_ADDRESS=") or line.startswith("DBUS_SESSION_BUS_PID="):
                key, value = line.rstrip(";").split("=", 1)
                env[key] = value.strip("'")
        bus_pid = int(env.get("DBUS_SESSION_BUS_PID", "0"))
        children.append(subprocess.Popen([LAUNCHER, "--launch-immediately"], env=env,
                                         stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(0.5)
        program = subprocess.Popen([kx2init], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        children.append(program)
        # The reader's library keeps the first bus it finds, working or not: let the accessibility
        # bus and the program come up first.
        time.sleep(3.0)
        # The reading is done by a process that starts on the new screen and buses (the library
        # finds its bus when it is first used).
        for _ in range(5):
            rc = subprocess.run([sys.executable, __file__, "--read", str(program.pid)], env=env,
                                stderr=subprocess.DEVNULL).returncode
            if rc != NOT_FOUND:
                return rc
            time.sleep(1.0)
        print("kx2init did not appear on the accessibility bus")
        return 1
    finally:
        for child in reversed(children):
            child.terminate()
            try:
                child.wait(5)
            except subprocess.TimeoutExpired:
                child.kill()
        if bus_pid > 0:
            try:
                os.kill(bus_pid, 15)
            except OSError:
                pass
        shutil.rmtree(home, ignore_errors=True)


def WaitForApp(pid):
    deadline = time.time() + 8
    while time.time() < deadline:
        try:
            desktop = pyatspi.Registry.getDesktop(0)
            for app in desktop:
                if app is not None and app.get_process_id() == pid:
                    frames = [w for w in app if w is not None]
                    if len(frames) >= 2:
                        return app
        except Exception:  # the bus is still starting
            pass
        time.sleep(0.3)
    return None


def Where(node):
    parent = node.parent
    return "%s in %s \"%s\"" % (node.getRoleName(), parent.getRoleName() if parent else "-",
                                  parent.name if parent else "")


def Focusable(node, out):
    try:
        states = node.getState()
    except Exception:
        return
    if states.contains(pyatspi.STATE_FOCUSABLE) and states.contains(pyatspi.STATE_SHOWING):
        out.append(node)
    # A list's entries are its content, not controls of the window.
    if node.getRoleName() in ("combo box", "list", "page tab list"):
        return
    for child in node:
        if child is not None:
            Focusable(child, out)


def NameOf(node):
    """What a screen reader says: the name, or the label the control is labelled by (the
    toolkit names a combo box on this platform by its value and its label by relation)."""
    if node.getRoleName() == "combo box":
        for relation in node.getRelationSet():
            if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
                for i in range(relation.getNTargets()):
                    target = relation.getTarget(i)
                    if target is not None and target.name:
                        return target.name
    return node.name or ""


def Shown(app):
    return [w for w in app if w is not None and w.getState().contains(pyatspi.STATE_SHOWING)]


def Report(window, controls, faults):
    seen = {}
    counted = set()
    for c in controls:
        key = (c.getRoleName(), c.getIndexInParent(), c.parent.name, NameOf(c))
        if key in counted:
            continue
        counted.add(key)
        name = NameOf(c)
        if not name.strip():
            faults.append("%s: a %s without a name" % (window.name, Where(c)))
            continue
        if name in seen:
            faults.append("%s: \"%s\" names a %s and a %s" % (window.name, name, seen[name],
                                                             Where(c)))
        seen[name] = Where(c)
    print("%s: %d focusable controls, %d names" % (window.name, len(counted), len(seen)))


def Check(app):
    faults = []
    windows = Shown(app)
    if len(windows) < 2:
        faults.append("only %d windows shown" % len(windows))
    # The first run's options window over the main window: read it, then close it with its
    # first button (OK), as a screen reader user would press it.
    main = windows[0]
    for window in windows[1:]:
        controls = []
        Focusable(window, controls)
        Report(window, controls, faults)
        buttons = [c for c in controls if c.getRoleName() == "push button"]
        if buttons:
            buttons[0].queryAction().doAction(0)
    time.sleep(0.5)
    # The main window page by page: the tabs take the focus, the arrow key turns the page.
    controls = []
    Focusable(main, controls)
    tabs = [c for c in controls if c.getRoleName() == "page tab list"]
    if tabs and shutil.which("xdotool"):
        # No window manager gives the window the keyboard: take it.
        subprocess.run(["xdotool", "search", "--name", "^" + main.name + "$", "windowfocus",
                        "--sync"], check=False, stdout=subprocess.DEVNULL, timeout=10)
        tabs[0].queryComponent().grabFocus()
        time.sleep(0.3)
        for _ in range(tabs[0].childCount):
            subprocess.run(["xdotool", "key", "Right"], check=False)
            time.sleep(0.4)
            Focusable(main, controls)
    Report(main, controls, faults)
    for f in faults:
        print("FAULT " + f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
