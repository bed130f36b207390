#!/usr/bin/env python3
"""A launcher on a Wayland desktop, as the end-to-end journeys need one, with
nothing but the Python library (it speaks the Wayland wire protocol itself):

  wayland_launcher.py STATUS_FILE COMMAND [ARGUMENT...]

Shows a small window titled "Launcher" and waits (up to a second) until it
has the keyboard focus; then, as a desktop's launcher does, asks the
compositor for an activation token (xdg-activation-v1, with its surface and
the serial of that focus when there was one), starts COMMAND with the token in XDG_ACTIVATION_TOKEN, and writes
the command's exit status to STATUS_FILE when it ends. Its window stays until
the launcher is ended (SIGTERM).
"""
import mmap
import os
import select
import socket
import struct
import subprocess
import sys
import time

WIDTH, HEIGHT = 200, 120


class Connection:
    def __init__(self):
        runtime = os.environ["XDG_RUNTIME_DIR"]
        name = os.environ.get("WAYLAND_DISPLAY", "wayland-0")
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.socket.connect(name if name.startswith("/") else os.path.join(runtime, name))
        self.next_id = 2  # 1 is wl_display
        self.buffer = b""
        self.handlers = {}  # object id -> function(opcode, body)

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def send(self, target, opcode, body=b"", fds=()):
        header = struct.pack("<II", target, ((8 + len(body)) << 16) | opcode)
        ancillary = [(socket.SOL_SOCKET, socket.SCM_RIGHTS, struct.pack(f"{len(fds)}i", *fds))]
        self.socket.sendmsg([header + body], ancillary if fds else [])

    def dispatch(self):
        """Reads what has come and hands each event to its object's handler."""
        data, ancillary, _, _ = self.socket.recvmsg(65536, socket.CMSG_SPACE(16 * 4))
        if not data:
            sys.exit("the compositor closed the connection")
        for level, kind, fds in ancillary:
            if level == socket.SOL_SOCKET and kind == socket.SCM_RIGHTS:
                for fd in struct.unpack(f"{len(fds) // 4}i", fds):
                    os.close(fd)  # only the keymap comes with one
        self.buffer += data
        while len(self.buffer) >= 8:
            target, word = struct.unpack_from("<II", self.buffer)
            size = word >> 16
            if len(self.buffer) < size:
                break
            body, self.buffer = self.buffer[8:size], self.buffer[size:]
            handler = self.handlers.get(target)
            if handler:
                handler(word & 0xFFFF, body)


def string(text):
    raw = text.encode() + b"\0"
    return struct.pack("<I", len(raw)) + raw + b"\0" * (-len(raw) % 4)


def read_string(body, offset):
    length = struct.unpack_from("<I", body, offset)[0]
    text = body[offset + 4:offset + 4 + length - 1].decode()
    return text, offset + 4 + length + (-length % 4)


class Launcher:
    def __init__(self):
        self.wayland = Connection()
        self.globals = {}
        self.focus_serial = None
        self.token = None
        self.configured = None
        self.wayland.handlers[1] = self.on_display

    def on_display(self, opcode, body):
        if opcode == 0:  # error: object, code, message
            sys.exit(f"Wayland error: {read_string(body, 8)[0]}")

    def roundtrip(self):
        done = []
        callback = self.wayland.new_id()
        self.wayland.handlers[callback] = lambda opcode, body: done.append(True)
        self.wayland.send(1, 0, struct.pack("<I", callback))  # wl_display.sync
        while not done:
            self.wayland.dispatch()

    def bind(self, interface, version):
        if interface not in self.globals:
            sys.exit(f"the compositor offers no {interface}")
        name = self.globals[interface]
        object_id = self.wayland.new_id()
        self.wayland.send(self.registry, 0, struct.pack("<I", name) + string(interface) +
                          struct.pack("<II", version, object_id))
        return object_id

    def on_global(self, opcode, body):
        if opcode == 0:
            name = struct.unpack_from("<I", body)[0]
            interface, offset = read_string(body, 4)
            self.globals[interface] = name

    def connect(self):
        self.registry = self.wayland.new_id()
        self.wayland.handlers[self.registry] = self.on_global
        self.wayland.send(1, 1, struct.pack("<I", self.registry))  # get_registry
        self.roundtrip()
        self.compositor = self.bind("wl_compositor", 4)
        self.shm = self.bind("wl_shm", 1)
        self.shell = self.bind("xdg_wm_base", 1)
        self.seat = self.bind("wl_seat", 1)
        self.activation = self.bind("xdg_activation_v1", 1)
        self.wayland.handlers[self.shell] = self.on_shell
        self.capabilities = 0
        self.wayland.handlers[self.seat] = self.on_seat
        self.roundtrip()

    def on_seat(self, opcode, body):
        if opcode == 0:  # capabilities
            self.capabilities = struct.unpack_from("<I", body)[0]

    def on_shell(self, opcode, body):
        if opcode == 0:  # ping
            self.wayland.send(self.shell, 3, body[:4])  # pong

    def show_window(self):
        send = self.wayland.send
        self.surface = self.wayland.new_id()
        send(self.compositor, 0, struct.pack("<I", self.surface))  # create_surface
        xdg_surface = self.wayland.new_id()
        send(self.shell, 2, struct.pack("<II", xdg_surface, self.surface))  # get_xdg_surface
        self.wayland.handlers[xdg_surface] = lambda opcode, body: setattr(
            self, "configured", struct.unpack_from("<I", body)[0])
        toplevel = self.wayland.new_id()
        send(xdg_surface, 1, struct.pack("<I", toplevel))  # get_toplevel
        send(toplevel, 2, string("Launcher"))  # set_title
        send(toplevel, 3, string("launcher"))  # set_app_id
        send(self.surface, 6)  # commit
        while self.configured is None:
            self.wayland.dispatch()
        send(xdg_surface, 4, struct.pack("<I", self.configured))  # ack_configure
        send(self.surface, 1, struct.pack("<Iii", self.grey_buffer(), 0, 0))  # attach
        send(self.surface, 2, struct.pack("<iiii", 0, 0, WIDTH, HEIGHT))  # damage
        send(self.surface, 6)  # commit

    def grey_buffer(self):
        size = WIDTH * HEIGHT * 4
        fd = os.memfd_create("launcher", 0)
        os.ftruncate(fd, size)
        with mmap.mmap(fd, size) as pixels:
            pixels.write(b"\x80\x80\x80\xff" * (WIDTH * HEIGHT))
        pool = self.wayland.new_id()
        self.wayland.send(self.shm, 0, struct.pack("<Ii", pool, size), fds=[fd])  # create_pool
        os.close(fd)
        buffer = self.wayland.new_id()
        self.wayland.send(pool, 0, struct.pack("<IiiiiI", buffer, 0, WIDTH, HEIGHT, WIDTH * 4,
                                               1))  # create_buffer, XRGB8888
        return buffer

    def on_keyboard(self, opcode, body):
        if opcode == 1:  # enter: serial, surface, keys
            serial, surface = struct.unpack_from("<II", body)
            if surface == self.surface:
                self.focus_serial = serial

    def wait_for_focus(self, seconds):
        """The keyboard focus's serial; a seat without a keyboard (a headless
        compositor's until a virtual keyboard comes) never gives one."""
        if not self.capabilities & 2:  # WL_SEAT_CAPABILITY_KEYBOARD
            return
        keyboard = self.wayland.new_id()
        self.wayland.handlers[keyboard] = self.on_keyboard
        self.wayland.send(self.seat, 1, struct.pack("<I", keyboard))  # get_keyboard
        deadline = time.monotonic() + seconds
        while self.focus_serial is None and time.monotonic() < deadline:
            if select.select([self.wayland.socket], [], [], 0.05)[0]:
                self.wayland.dispatch()

    def ask_token(self):
        token = self.wayland.new_id()
        self.wayland.handlers[token] = lambda opcode, body: setattr(
            self, "token", read_string(body, 0)[0])
        send = self.wayland.send
        send(self.activation, 1, struct.pack("<I", token))  # get_activation_token
        if self.focus_serial is not None:
            send(token, 0, struct.pack("<II", self.focus_serial, self.seat))  # set_serial
        send(token, 2, struct.pack("<I", self.surface))  # set_surface
        send(token, 3)  # commit
        while self.token is None:
            self.wayland.dispatch()
        return self.token


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    status_file, command = sys.argv[1], sys.argv[2:]
    launcher = Launcher()
    launcher.connect()
    launcher.show_window()
    launcher.wait_for_focus(1.0)
    environment = dict(os.environ, XDG_ACTIVATION_TOKEN=launcher.ask_token())
    child = subprocess.Popen(command, env=environment)
    connection = launcher.wayland.socket
    while True:
        ready, _, _ = select.select([connection], [], [], 0.05)
        if ready:
            launcher.wayland.dispatch()
        if child is not None and child.poll() is not None:
            with open(status_file, "w") as out:
                out.write(f"{child.returncode}\n")
            child = None


if __name__ == "__main__":
    main()
