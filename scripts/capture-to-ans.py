#!/usr/bin/env python3
"""Turns a tmux pane capture (capture-pane -p -e -N) of KELIP's 80x25 screen
into an .ANS file: code page 437 bytes with plain DOS-style SGR colours, one
cursor position per row, so that any ANSI viewer (ansilove among them) shows
the screen cell for cell.

Usage: capture-to-ans.py CAPTURE.txt OUTPUT.ans
"""

import re
import sys

COLUMNS, ROWS = 80, 25

# The terminal colour order (red is 1) in the PC order (blue is 1).
PC_FROM_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]

# The PC palette, for colours that arrive as 24-bit values (COLORTERM=truecolor).
VGA = [(0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
       (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
       (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
       (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255)]

# The glyphs KELIP draws for the bytes 1-31 and 127; the bytes 128-254 are
# those of Python's cp437 codec; 0, 32 and 255 all look like a blank.
LOW_GLYPHS = ("\u263A\u263B\u2665\u2666\u2663\u2660\u2022\u25D8\u25CB\u25D9"
              "\u2642\u2640\u266A\u266B\u263C\u25BA\u25C4\u2195\u203C\u00B6"
              "\u00A7\u25AC\u21A8\u2191\u2193\u2192\u2190\u221F\u2194\u25B2"
              "\u25BC")


def cp437_bytes():
    table = {" ": 32, "\u00A0": 255}
    for byte, glyph in enumerate(LOW_GLYPHS, start=1):
        table[glyph] = byte
    for byte in range(33, 127):
        table[chr(byte)] = byte
    table["\u2302"] = 127
    for byte in range(128, 255):
        table.setdefault(bytes([byte]).decode("cp437"), byte)
    return table


CP437 = cp437_bytes()

# Bytes that an ANSI reader takes as control bytes and does not draw; each
# is written as the nearest glyph that it does draw.
STAND_INS = {9: 248, 10: 8, 13: 14, 26: 16, 27: 17}


def nearest_vga(r, g, b):
    return min(range(16), key=lambda i: sum((x - y) ** 2 for x, y in zip(VGA[i], (r, g, b))))


def xterm_256(n):
    """An xterm 256-colour index as a PC colour 0-15."""
    if n < 16:
        return PC_FROM_ANSI[n & 7] + (n & 8)
    if n < 232:
        n -= 16
        steps = [0, 95, 135, 175, 215, 255]
        return nearest_vga(steps[n // 36], steps[(n // 6) % 6], steps[n % 6])
    grey = 8 + 10 * (n - 232)
    return nearest_vga(grey, grey, grey)


class Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg = None  # PC colour 0-15, None for the terminal's default
        self.bg = None
        self.bold = False
        self.blink = False
        self.reverse = False

    def apply(self, parameters):
        values = [int(v) if v else 0 for v in re.split("[;:]", parameters)] if parameters else [0]
        i = 0
        while i < len(values):
            v = values[i]
            if v == 0:
                self.reset()
            elif v == 1:
                self.bold = True
            elif v == 22:
                self.bold = False
            elif v == 5 or v == 6:
                self.blink = True
            elif v == 25:
                self.blink = False
            elif v == 7:
                self.reverse = True
            elif v == 27:
                self.reverse = False
            elif 30 <= v <= 37:
                self.fg = PC_FROM_ANSI[v - 30]
            elif 90 <= v <= 97:
                self.fg = PC_FROM_ANSI[v - 90] + 8
            elif v == 39:
                self.fg = None
            elif 40 <= v <= 47:
                self.bg = PC_FROM_ANSI[v - 40]
            elif 100 <= v <= 107:
                self.bg = PC_FROM_ANSI[v - 100] + 8
            elif v == 49:
                self.bg = None
            elif v in (38, 48) and i + 1 < len(values):
                colour = None
                if values[i + 1] == 5 and i + 2 < len(values):
                    colour = xterm_256(values[i + 2])
                    i += 2
                elif values[i + 1] == 2 and i + 4 < len(values):
                    colour = nearest_vga(*values[i + 2:i + 5])
                    i += 4
                if v == 38:
                    self.fg = colour
                else:
                    self.bg = colour
            i += 1

    def attribute(self):
        """The pen as a PC attribute byte: blink, background 0-7, foreground 0-15."""
        fg = 7 if self.fg is None else self.fg
        bg = 0 if self.bg is None else self.bg
        if self.bold and fg < 8:
            fg += 8
        if self.reverse:
            fg, bg = bg, fg
        return (0x80 if self.blink else 0) | ((bg & 7) << 4) | (fg & 15)


SEQUENCE = re.compile(r"\x1b(?:\[([0-9;:?]*)([@-~])|[()][0-9A-Za-z]|.)")


def read_screen(text):
    """The capture as 25 rows of 80 (byte, attribute) cells."""
    pen = Pen()
    rows = []
    unknown = set()
    for line in text.split("\n")[:ROWS]:
        cells = []
        position = 0
        while position < len(line):
            match = SEQUENCE.match(line, position)
            if match:
                if match.group(2) == "m" and "?" not in (match.group(1) or ""):
                    pen.apply(match.group(1))
                position = match.end()
                continue
            glyph = line[position]
            position += 1
            if glyph == "\r":
                continue
            byte = CP437.get(glyph)
            if byte is None:
                unknown.add(glyph)
                byte = ord("?")
            cells.append((byte, pen.attribute()))
        cells = cells[:COLUMNS]
        cells += [(32, 7)] * (COLUMNS - len(cells))
        rows.append(cells)
    while len(rows) < ROWS:
        rows.append([(32, 7)] * COLUMNS)
    for glyph in sorted(unknown):
        print(f"capture-to-ans: no code page 437 byte for U+{ord(glyph):04X}; written as ?", file=sys.stderr)
    return rows


def sgr(attribute):
    fg, bg = attribute & 15, (attribute >> 4) & 7
    text = "\x1b[0;"
    if fg & 8:
        text += "1;"
    if attribute & 0x80:
        text += "5;"
    ansi = PC_FROM_ANSI.index
    return text + f"{30 + ansi(fg & 7)};{40 + ansi(bg)}m"


def to_ans(rows):
    out = bytearray(b"\x1b[0m\x1b[2J")
    stood_in = set()
    for number, cells in enumerate(rows, start=1):
        # A cursor position starts every row: an 80-column row needs no line end.
        out += f"\x1b[{number};1H".encode()
        current = None
        for byte, attribute in cells:
            if attribute != current:
                out += sgr(attribute).encode()
                current = attribute
            if byte in STAND_INS:
                stood_in.add(byte)
                byte = STAND_INS[byte]
            out.append(byte)
    out += b"\x1b[0m"
    for byte in sorted(stood_in):
        print(f"capture-to-ans: byte {byte} is a control byte in .ANS; drawn as {STAND_INS[byte]}", file=sys.stderr)
    return bytes(out)


def main():
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    with open(sys.argv[1], encoding="utf-8", errors="replace") as capture:
        rows = read_screen(capture.read())
    with open(sys.argv[2], "wb") as ans:
        ans.write(to_ans(rows))
    return 0


if __name__ == "__main__":
    sys.exit(main())
