#!/usr/bin/python3
"""The whole program as a person who cannot see it meets it: through AT-SPI alone, as a screen reader
or voice control reads and works it. No pointer position and no pixel is used.

    settings_through_atspi.py <Settings executable> <output folder>

Run it inside its own D-Bus session (tests/atspi/run.sh does) on an X display with a window manager.
It starts the accessibility bus and the program, opens each option's popup through the Settings menu,
makes each choice through its combo box or edit, reads back every jumper and every switch, toggles a
jumper through its action and reads the combo box back, walks Next around the four popups, and ends the
program through File > Exit. The output folder receives popup-tree.txt: one popup as a screen reader
sees it.
"""
import os
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

PROGRAM, OUT = sys.argv[1], sys.argv[2]
POPUPS = ["Base Address", "IRQ Enable", "Buffer Enabling", "IRQ Level"]
# The IRQ row as the combo box lists it, and the jumper that sets each.
IRQS = [2, 3, 4, 5, 6, 7, 10, 11, 12, 14, 15]


class Failure(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failure(what)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def wait_for(what, probe, seconds=10.0):
    deadline = time.monotonic() + seconds
    while True:
        pump()
        try:
            result = probe()
        except Exception:  # the tree changes under the reader while windows come and go
            result = None
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure("gave up waiting for " + what)
        time.sleep(0.05)


def children(node):
    return [node.getChildAtIndex(i) for i in range(node.childCount)]


def walk(node):
    yield node
    for child in children(node):
        if child is not None:
            yield from walk(child)


def find(node, role=None, name=None):
    for candidate in walk(node):
        if (role is None or candidate.getRoleName() == role) and (name is None or candidate.name == name):
            return candidate
    return None


def find_all(node, role):
    return [candidate for candidate in walk(node) if candidate.getRoleName() == role]


def showing(node):
    states = node.getState()
    return states.contains(pyatspi.STATE_SHOWING) or states.contains(pyatspi.STATE_VISIBLE)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def do_action(node, *names):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i).lower() in names:
            check(action.doAction(i), f"the action of {node.name!r} ran")
            return
    raise Failure(f"{node.getRoleName()} {node.name!r} offers none of {names}: "
                  f"{[action.getName(i) for i in range(action.nActions)]}")


def text_of(node):
    return node.queryText().getText(0, -1)


def done(app, popup):
    caption = popup.name
    do_action(find(popup, "push button", "Done"), "press")
    wait_for(f"the popup {caption!r} to close", lambda: not any(w.name == caption and showing(w) for w in windows(app)))


def windows(app):
    return [child for child in children(app) if child is not None]


def shown_popup(app):
    shown = [w for w in windows(app) if w.name in POPUPS and showing(w)]
    return shown[0] if len(shown) == 1 else None


def main_window(app):
    return next(w for w in windows(app) if w.name == "Setup")


def menu_entry(app, menu, caption):
    bar = find(main_window(app), "menu bar")
    menu = next((item for item in children(bar) if item.name == menu), None) if bar else None
    entry = next((item for item in walk(menu) if item is not menu and item.name == caption), None) if menu else None
    check(entry is not None, f"the main window's menu {menu!r} has an entry {caption!r}")
    return entry


def open_through_menu(app, caption):
    do_action(menu_entry(app, "Settings", caption), "press")
    return wait_for(f"the popup {caption!r}", lambda: (p := shown_popup(app)) and p.name == caption and p)


def irq_jumpers(popup):
    jumpers = {box.name: box for box in find_all(popup, "check box") if box.name.startswith("IRQ ")}
    check(sorted(jumpers) == sorted(f"IRQ {n}" for n in IRQS), f"the IRQ row is named by its IRQs: {sorted(jumpers)}")
    return jumpers


def choice_box(popup, caption):
    box = find(popup, "combo box", caption)
    check(box is not None, f"the popup {caption!r} has a combo box named {caption!r}")
    return box


def choose(box, text):
    # The combo box's own text box, as voice control sets it.
    line = find(box, "text")
    check(line is not None, f"the combo box {box.name!r} has a text box")
    line.queryEditableText().setTextContents(text)


def dump(node, depth=0):
    role = node.getRoleName()
    states = [pyatspi.stateToString(s) for s in node.getState().getStates()
              if s in (pyatspi.STATE_CHECKED, pyatspi.STATE_FOCUSED, pyatspi.STATE_READ_ONLY,
                       pyatspi.STATE_EXPANDED, pyatspi.STATE_EDITABLE, pyatspi.STATE_FOCUSABLE)]
    line = f"{'  ' * depth}{role} {node.name!r}"
    if node.description:
        line += f" description={node.description!r}"
    try:
        line += f" text={text_of(node)!r}" if role in ("text", "combo box") else ""
    except NotImplementedError:
        pass
    try:
        action = node.queryAction()
        actions = [action.getName(i) for i in range(action.nActions)]
        if actions:
            line += f" actions={actions}"
    except NotImplementedError:
        pass
    if states:
        line += f" [{', '.join(states)}]"
    lines = [line]
    # A list's rows are the combo box's items; they are listed in one line.
    if role == "list":
        lines[0] += " items=" + repr([c.name for c in children(node)])
        return lines
    for child in children(node):
        if child is not None:
            lines += dump(child, depth + 1)
    return lines


def base_address(app):
    popup = open_through_menu(app, "Base Address")
    edit = find(popup, "text", "Base Address")
    check(edit is not None, "the base address edit is named by its popup")
    renamed = []
    listener = lambda event: renamed.append(event.source.name)
    pyatspi.Registry.registerEventListener(listener, "object:property-change:accessible-name")
    for typed in ("2a0", "3f0", "200"):
        del renamed[:]
        edit.queryEditableText().setTextContents(typed)
        # A screen reader hears the block's new name.
        wait_for(f"the block's name-changed event for {typed}", lambda: f"Address switch, {typed.upper()}" in renamed)
        address = int(typed, 16)
        block = wait_for(f"the switch block to show {typed}",
                         lambda: find(popup, name=f"Address switch, {typed.upper()}"))
        switches = children(block)
        check([s.name for s in switches] == [f"A{bit}" for bit in range(4, 10)],
              f"the block offers its six switches by their lines: {[s.name for s in switches]}")
        for switch in switches:
            bit = int(switch.name[1:])
            # A switch at ON stands for a 0 bit of the address.
            at_on = not (address >> bit) & 1
            check(checked(switch) == at_on and switch.description == ("ON" if at_on else "off"),
                  f"{typed}: {switch.name} is {'ON' if at_on else 'off'}")
    pyatspi.Registry.deregisterEventListener(listener, "object:property-change:accessible-name")
    return popup


def irq_level(app):
    popup = open_through_menu(app, "IRQ Level")
    box = choice_box(popup, "IRQ Level")
    # An item selected in the closed list is a choice too, as a tool makes it through the list's table.
    items = find(box, "list")
    check(items.queryTable().addRowSelection(IRQS.index(11) + 1), "the list takes the selection of IRQ11")
    wait_for("jumper IRQ 11 to close", lambda: checked(irq_jumpers(popup)["IRQ 11"]))
    check(text_of(find(box, "text")) == "IRQ11", "the combo box shows the selected item")
    for irq in (5, 15, 2):
        choose(box, f"IRQ{irq}")
        wait_for(f"jumper IRQ {irq} to close", lambda: checked(irq_jumpers(popup)[f"IRQ {irq}"]))
        closed = [name for name, jumper in irq_jumpers(popup).items() if checked(jumper)]
        check(closed == [f"IRQ {irq}"], f"IRQ{irq} closes that jumper alone: {closed}")

    # A jumper toggled through its action: the combo box follows, and a screen reader hears of it.
    heard = []
    listener = lambda event: heard.append((event.source.name, event.type, event.detail1))
    pyatspi.Registry.registerEventListener(listener, "object:state-changed:checked")
    do_action(irq_jumpers(popup)["IRQ 10"], "toggle")
    wait_for("the combo box to read IRQ10", lambda: text_of(find(box, "text")) == "IRQ10")
    wait_for("the state-changed events of both jumpers",
             lambda: ("IRQ 10", "object:state-changed:checked", 1) in heard
             and ("IRQ 2", "object:state-changed:checked", 0) in heard)
    pyatspi.Registry.deregisterEventListener(listener, "object:state-changed:checked")
    closed = [name for name, jumper in irq_jumpers(popup).items() if checked(jumper)]
    check(closed == ["IRQ 10"], f"the row stays one of many: {closed}")
    with open(os.path.join(OUT, "popup-tree.txt"), "w") as out:
        out.write("\n".join(dump(popup)) + "\n")
    return popup


def irq_enable(app):
    popup = open_through_menu(app, "IRQ Enable")
    box = choice_box(popup, "IRQ Enable")
    jumper = find(popup, "check box", "IEN1")
    check(jumper is not None, "the interrupt-enable jumper is named IEN1")
    for text, closed in (("Enabled", True), ("Disabled", False)):
        choose(box, text)
        wait_for(f"IEN1 to be {'closed' if closed else 'open'}", lambda: checked(jumper) == closed)
    do_action(jumper, "toggle")
    wait_for("the combo box to read Enabled", lambda: text_of(find(box, "text")) == "Enabled")
    return popup


def buffer_enabling(app):
    popup = open_through_menu(app, "Buffer Enabling")
    box = choice_box(popup, "Buffer Enabling")
    for text, pins in (("Always Enabled", "BEN"), ("Software Enabled", "TST")):
        choose(box, text)
        wait_for(f"the buffer jumper's cap on {pins}",
                 lambda: find(popup, name=f"Three-pin jumper, cap on {pins}"))
    jumper = find(popup, name="Three-pin jumper, cap on TST")
    do_action(jumper, "press")
    wait_for("the combo box to read Always Enabled", lambda: text_of(find(box, "text")) == "Always Enabled")
    return popup


def walk_next(app, popup):
    seen = [popup.name]
    for _ in POPUPS:
        do_action(find(popup, "push button", "Next"), "press")
        previous = popup.name
        popup = wait_for("the next popup", lambda: (p := shown_popup(app)) and p.name != previous and p)
        seen.append(popup.name)
    check(sorted(seen[:4]) == sorted(POPUPS) and seen[4] == seen[0], f"Next walks around all four popups: {seen}")
    return seen


def focused(app):
    """The innermost node that says it has the focus (a menu bar has it while one of its entries is
    active), leaving out a text box's inner viewport, which the toolkit marks along with its text box."""
    found = None
    for window in windows(app):
        if showing(window):
            for node in walk(window):
                if node.getState().contains(pyatspi.STATE_FOCUSED) and showing(node) \
                        and not (node.getRoleName() == "filler" and found is not None and node.parent == found):
                    found = node
    return found


def describe(node):
    if node is None:
        return "nowhere"
    window = node
    while window.parent is not None and window.parent.getRoleName() != "application":
        window = window.parent
    what = f"{node.getRoleName()} {node.name!r}"
    if node.parent is not None and node.parent.getRoleName() == "combo box":
        what = f"the text box of combo box {node.parent.name!r}"
    return f"{what} in {window.name!r}"


def key(*keys):
    subprocess.run(["xdotool", "key", "--clearmodifiers", *keys], check=True)


def keyboard_walk(app):
    """The walk without a pointer: the Settings menu from the keyboard, then Tab around the popup and
    Done from the keyboard. Returns where the focus landed at each step."""
    steps = []

    def step(what, expected, expectation):
        try:
            node = wait_for(f"the focus on {expectation} after {what}",
                            lambda: (n := focused(app)) and expected(n) and n, 5)
        except Failure as failure:
            raise Failure(f"{failure}; it is on {describe(focused(app))}") from None
        steps.append(f"{what}: {describe(node)}")

    window = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", "^Setup$"], check=True,
                            capture_output=True, text=True).stdout.split()[0]
    subprocess.run(["xdotool", "windowactivate", window], check=True, stderr=subprocess.DEVNULL)
    wait_for("the main window to be active", lambda: main_window(app).getState().contains(pyatspi.STATE_ACTIVE))
    key("alt+s")
    step("Alt+S", lambda n: n.getRoleName() == "menu item" and n.name == "Base Address", "Base Address")
    key("i")
    popup = wait_for("the IRQ Level popup", lambda: (p := shown_popup(app)) and p.name == "IRQ Level" and p)
    step("I (IRQ Level)", lambda n: n.getRoleName() == "panel" and n.name == "IRQ Level", "the IRQ Level panel")
    # The combo box's own text box takes the focus for it.
    order = ["combo box 'IRQ Level'", "push button 'Previous'", "push button 'Next'", "push button 'Done'"]
    names = {"combo box 'IRQ Level'": ("text", "IRQ Level"), "push button 'Previous'": ("push button", "Previous"),
             "push button 'Next'": ("push button", "Next"), "push button 'Done'": ("push button", "Done")}
    for target in order:
        role, name = names[target]
        key("Tab")
        step("Tab", lambda n: n.getRoleName() == role and n.name == name
             and (role != "text" or n.parent.getRoleName() == "combo box"), target)
    key("Tab")
    step("Tab", lambda n: n.getRoleName() == "text" and n.name == "IRQ Level" and n.parent.getRoleName() != "combo box",
         "the explanation")
    key("shift+Tab")
    step("Shift+Tab", lambda n: n.getRoleName() == "push button" and n.name == "Done", "Done")
    key("space")
    wait_for("the popup to close", lambda: not showing(popup))
    step("Space on Done", lambda n: True, "anything")
    return steps


def main():
    os.makedirs(OUT, exist_ok=True)
    bus = subprocess.Popen(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    env = dict(os.environ, QT_ACCESSIBILITY="1", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    log = open(os.path.join(OUT, "program.log"), "w")
    program = None
    app = None
    try:
        time.sleep(0.3)
        program = subprocess.Popen([PROGRAM], env=env, stdout=log, stderr=subprocess.STDOUT)
        desktop = pyatspi.Registry.getDesktop(0)
        app = wait_for("the program on the accessibility bus",
                       lambda: next((a for a in children(desktop) if a is not None and a.name == "Settings"
                                     and any(w.name == "Setup" for w in windows(a))), None), 30)
        # The Settings menu is added at the program's first idle moment.
        wait_for("the Settings menu", lambda: menu_entry(app, "Settings", "IRQ Level"))
        started = time.monotonic()
        done(app, base_address(app))
        done(app, irq_enable(app))
        done(app, buffer_enabling(app))
        popup = irq_level(app)
        seen = walk_next(app, popup)
        print(f"Next from IRQ Level: {' > '.join(seen[1:])}")
        done(app, shown_popup(app))
        for line in keyboard_walk(app):
            print("  " + line)
        do_action(menu_entry(app, "File", "Exit"), "press")
        status = program.wait(timeout=10)
        check(status == 0, f"File > Exit ends the program with 0, not {status}")
        print(f"Settings worked through AT-SPI alone in {time.monotonic() - started:.1f} s; "
              f"one popup's tree is in {os.path.join(OUT, 'popup-tree.txt')}")
    except Failure:
        # What the reader saw when it failed, for the person who reads the failure.
        if app is not None:
            with open(os.path.join(OUT, "failure-tree.txt"), "w") as out:
                for window in windows(app):
                    out.write("\n".join(dump(window)) + "\n")
        raise
    finally:
        if program and program.poll() is None:
            program.kill()
            program.wait()
        bus.terminate()
        bus.wait()
        log.close()


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        sys.exit(1)
