#!/usr/bin/env python3
"""Reads the X screen ($DISPLAY) for the end-to-end scripts, with nothing but
libX11 (no screenshot tool needs installing).

  screen.py shot FILE.png            saves the whole screen as a PNG
  screen.py colour RRGGBB X Y W H    prints how many pixels of that colour the
                                     area holds and their bounding box
                                     (count left top right bottom; 0 when none)
  screen.py keyboard X Y W H         finds the search keyboard's grid in the
                                     area: prints its top-left corner and the
                                     scale (1 or 2), or fails
  screen.py area X Y W H FILE        saves the area's pixels (raw RGB) to
                                     FILE, for comparing two moments
  screen.py brightness X Y W H       prints the area's mean brightness, 0..1
"""
import ctypes
import ctypes.util
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int),
                ("xoffset", ctypes.c_int), ("format", ctypes.c_int),
                ("data", ctypes.POINTER(ctypes.c_ubyte)),
                ("byte_order", ctypes.c_int), ("bitmap_unit", ctypes.c_int),
                ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int),
                ("bits_per_pixel", ctypes.c_int)]


def x11_library():
    """libX11 with the calls that open the display and read a window's pixels
    declared."""
    x11 = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XDefaultRootWindow.restype = ctypes.c_ulong
    x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x11.XGetImage.restype = ctypes.POINTER(XImage)
    x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                              ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    x11.XDestroyImage.argtypes = [ctypes.POINTER(XImage)]
    return x11


def open_display(x11):
    display = x11.XOpenDisplay(None)
    if not display:
        sys.exit("cannot open the display")
    return display


def window_pixels(x11, display, window, x, y, width, height):
    """The area's pixels as rows of B, G, R, X bytes, and a row's length in
    bytes; None when the area is unreadable or not 24-bit colour."""
    z_pixmap, all_planes = 2, 0xFFFFFFFF
    image = x11.XGetImage(display, window, x, y, width, height, all_planes, z_pixmap)
    if not image:
        return None
    stride = image.contents.bytes_per_line
    data = None
    if image.contents.bits_per_pixel == 32:
        data = ctypes.string_at(image.contents.data, stride * height), stride
    x11.XDestroyImage(image)
    return data


class Screen:
    """The screen's pixels as (r, g, b), read once."""

    def __init__(self):
        x11 = x11_library()
        x11.XDisplayWidth.argtypes = x11.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
        display = open_display(x11)
        self.width = x11.XDisplayWidth(display, 0)
        self.height = x11.XDisplayHeight(display, 0)
        pixels = window_pixels(x11, display, x11.XDefaultRootWindow(display), 0, 0,
                               self.width, self.height)
        if pixels is None:
            sys.exit("the screen is not 24-bit colour")
        self.bgrx, self.stride = pixels

    def rgb(self, x, y):
        i = y * self.stride + 4 * x
        return self.bgrx[i + 2], self.bgrx[i + 1], self.bgrx[i]

    def png(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            line = self.bgrx[y * self.stride:y * self.stride + 4 * self.width]
            for x in range(0, len(line), 4):
                rows += bytes((line[x + 2], line[x + 1], line[x]))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                      chunk(b"IDAT", zlib.compress(bytes(rows))) + chunk(b"IEND", b""))


def clip(screen, x, y, w, h):
    left, top = max(0, x), max(0, y)
    return left, top, min(screen.width, x + w), min(screen.height, y + h)


def colour(screen, rgb, area):
    left, top, right, bottom = clip(screen, *area)
    count, box = 0, None
    for y in range(top, bottom):
        for x in range(left, right):
            if screen.rgb(x, y) == rgb:
                count += 1
                box = (x, y, x, y) if box is None else (
                    min(box[0], x), min(box[1], y), max(box[2], x), max(box[3], y))
    return count, box


def area_pixels(screen, area):
    left, top, right, bottom = clip(screen, *area)
    return bytes(c for y in range(top, bottom) for x in range(left, right)
                 for c in screen.rgb(x, y))


def brightness(screen, area):
    pixels = area_pixels(screen, area)
    return sum(pixels) / (255 * len(pixels)) if pixels else 0.0


def keyboard(screen, area):
    """The grid's top-left corner: black lines across 154 x 76 pixels (times
    the scale) at every key border."""
    left, top, right, bottom = clip(screen, *area)

    def black(x, y):
        return x < screen.width and y < screen.height and screen.rgb(x, y) == (0, 0, 0)
    for scale in (1, 2):
        for y in range(top, bottom):
            for x in range(left, right):
                if not black(x, y):
                    continue
                lines = [(x + i * scale, y + j * scale)
                         for i in range(154) for j in (0, 25, 50, 75)]
                lines += [(x + i * 17 * scale, y + j * scale)
                          for i in range(10) for j in range(76)]
                if all(black(*p) for p in lines):
                    return x, y, scale
    return None


def main(argv):
    if len(argv) < 2:
        sys.exit(__doc__)
    screen = Screen()
    command, args = argv[1], argv[2:]
    if command == "shot":
        screen.png(args[0])
    elif command == "colour":
        rgb = tuple(bytes.fromhex(args[0]))
        count, box = colour(screen, rgb, tuple(int(a) for a in args[1:5]))
        print(count, *(box or ()))
    elif command == "keyboard":
        found = keyboard(screen, tuple(int(a) for a in args[0:4]))
        if found is None:
            sys.exit(1)
        print(*found)
    elif command == "area":
        with open(args[4], "wb") as out:
            out.write(area_pixels(screen, tuple(int(a) for a in args[0:4])))
    elif command == "brightness":
        print(f"{brightness(screen, tuple(int(a) for a in args[0:4])):.3f}")
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
