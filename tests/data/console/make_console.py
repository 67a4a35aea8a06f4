#!/usr/bin/env python3
"""Writes the console in this folder byte by byte, without the model's code:
Ombrix.dat (the console document), Ombrix.omr (the resource archive) and the
resource files they name (art/*.bmp, sounds/*.wav), under their names
relative to this folder.

Every field is written on its own, in the order the formats lay them out,
and (where the field's type allows) holds a value no neighbouring field
holds, so that a reader or writer that swaps or shifts fields is caught.
Booleans can only be 0 or 1: neighbouring ones differ, and each pair that
both records of a kind hold is set the other way round in the second one.

Run it from anywhere: python3 tests/data/console/make_console.py
The model's tests read these files and compare every field (tests/model/
HandAssembledConsoleTest.cpp); rerun this script after changing a value and
update the test with it.
"""
import struct
from pathlib import Path

HERE = Path(__file__).resolve().parent


def int32(v):
    return struct.pack("<i", v)


def int16(v):
    return struct.pack("<h", v)


def bool32(v):
    assert v in (0, 1), "writers write 1 for true"
    return int32(v)


def colorref(red, green, blue):
    return struct.pack("<I", red | green << 8 | blue << 16)


def counted(text):
    data = text.encode("latin-1")
    assert len(data) <= 2047
    return int32(len(data)) + data


def logfont(height, width, escapement, orientation, weight, italic, underline, strike_out, char_set,
            out_precision, clip_precision, quality, pitch_and_family, face):
    face_bytes = face.encode("latin-1")
    assert len(face_bytes) < 32
    return (struct.pack("<5i", height, width, escapement, orientation, weight)
            + bytes([italic, underline, strike_out, char_set, out_precision, clip_precision, quality,
                     pitch_and_family])
            + face_bytes.ljust(32, b"\0"))


def padded(text, size):
    data = text.encode("latin-1")
    assert len(data) < size
    return data.ljust(size, b"\0")


# --- Resource files -------------------------------------------------------

def bitmap(width, height, palette, top_left):
    """An uncompressed 8-bit bitmap with a 40-byte header and a short colour
    table: pixel (0, 0), the top-left, has colour index 1, all others 0.
    Rows are stored bottom-up, each padded to a multiple of 4 bytes."""
    stride = (width + 3) & ~3
    rows = []
    for y in range(height):  # y counted from the top
        row = bytearray(stride)
        if y == 0:
            row[0] = top_left
        rows.append(bytes(row))
    bits = b"".join(reversed(rows))
    table = b"".join(bytes([blue, green, red, 0]) for red, green, blue in palette)
    bits_offset = 14 + 40 + len(table)
    file_header = b"BM" + struct.pack("<IHHI", bits_offset + len(bits), 0, 0, bits_offset)
    info_header = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(bits), 2835, 2835,
                              len(palette), 0)
    return file_header + info_header + table + bits


def wave(samples, level):
    """A PCM wave file: 8-bit mono at 11025 Hz, every sample at level."""
    data = bytes([level]) * samples
    fmt = struct.pack("<HHIIHH", 1, 1, 11025, 11025, 1, 8)
    body = b"WAVE" + b"fmt " + int32(len(fmt)) + fmt + b"data" + int32(len(data)) + data
    return b"RIFF" + int32(len(body)) + body


BLACK, WHITE, RED, BLUE = (0, 0, 0), (255, 255, 255), (255, 0, 0), (0, 0, 255)

# Names in byte order: the archive writer stores the catalog's bitmaps in
# the catalog's (name) order, then the sounds in the order a build collects
# them.
BITMAPS = [
    ("art/backdrop.bmp", bitmap(7, 5, [BLACK, WHITE], 1)),
    ("art/button-lit.bmp", bitmap(6, 2, [WHITE, RED], 1)),
    ("art/button.bmp", bitmap(5, 3, [RED, BLUE], 1)),
    ("art/logo.bmp", bitmap(3, 7, [BLUE, BLACK], 1)),
    ("art/panel.bmp", bitmap(9, 4, [WHITE, BLUE], 1)),
]
# The startup sound, the first frame's sound, its link's click sound (its
# mouse-over sound is off), then the second frame's link's mouse-over sound
# (its click sound is off; the frame's own sound is off).
SOUNDS = [
    ("sounds/startup.wav", wave(13, 0x81)),
    ("sounds/menu.wav", wave(17, 0x82)),
    ("sounds/click.wav", wave(19, 0x83)),
    ("sounds/hover.wav", wave(23, 0x84)),
]

# --- The console document --------------------------------------------------

def document():
    out = bytearray()
    out += padded("Ombrix Developer Document. Version *1.0*.", 256)

    # Settings record.
    out += counted("Welcome Console")           # defaultTitle
    out += bool32(0)                             # systemMenu
    out += bool32(1)                             # titleBar
    out += bool32(0)                             # clientEdge
    out += bool32(1)                             # startupSoundOn
    out += counted("sounds/startup.wav")         # startupSound
    out += logfont(-19, 7, 11, 13, 700, 1, 2, 3, 4, 5, 6, 7, 8, "Verdana")  # defaultFont
    out += colorref(0x11, 0x22, 0x33)            # defaultTextColor
    out += colorref(0x44, 0x55, 0x66)            # defaultHiliteColor
    out += colorref(0x77, 0x88, 0x99)            # defaultBgColor
    out += bool32(1)                             # defaultBgLoaded
    out += counted("art/backdrop.bmp")           # defaultBg
    out += bool32(0)                             # defaultBgTransparent
    out += counted("build/")                     # buildFolder
    out += counted("build/Ombrix.omr")           # archivePath
    out += counted("build/bin/")                 # programFolder
    out += counted("Welcome.exe")                # programName
    out += counted("build/Ombrix.dat")           # dataFilePath

    out += int32(640)                            # defaultWidth
    out += int32(480)                            # defaultHeight
    out += int32(2)                              # frameCount

    # Frame 1: its own background, a sound; a text, an image with a hilite
    # image and a link that launches a program.
    out += counted("Frame 1")                    # name
    out += counted("Main Menu")                  # title
    out += int32(2)                              # number
    out += int32(320)                            # width
    out += int32(200)                            # height
    out += bool32(1)                             # soundOn
    out += counted("sounds/menu.wav")            # sound
    out += colorref(0xAA, 0xBB, 0xCC)            # bgColor
    out += bool32(0)                             # bgUseDefault
    out += bool32(1)                             # bgTransparent
    out += bool32(1)                             # bgLoaded
    out += counted("art/panel.bmp")              # bgImage
    out += int32(3)                              # objectCount

    out += int32(0)                              # type: text
    text = "Install\r\nNow".encode("latin-1")
    out += int32(len(text))                      # textLength
    out += text                                  # text
    out += colorref(0x10, 0x20, 0x30)            # textColor
    out += colorref(0x40, 0x50, 0x60)            # hiliteColor
    out += int32(11) + int32(12) + int32(83) + int32(47)  # left, top, right, bottom
    out += logfont(-23, 9, 15, 17, 600, 0, 1, 0, 2, 3, 4, 1, 34, "Georgia")  # font

    out += int32(5)                              # type: image
    out += bool32(0)                             # transparent
    out += bool32(1)                             # imageLoaded
    out += counted("art/button.bmp")             # image
    out += int32(21)                             # left
    out += int32(22)                             # top
    out += bool32(1)                             # hiliteLoaded
    out += bool32(1)                             # hasHilite
    out += counted("art/button-lit.bmp")         # hiliteImage

    out += int32(1)                              # type: link
    out += int32(4)                              # command: Launch Application
    out += int32(2)                              # action: Exit
    out += int32(3)                              # cursor: Crosshair
    out += counted("setup/setup.exe")            # target
    out += bool32(1)                             # trackSecondWindow
    out += counted("Reserved Title")             # firstTitle
    out += counted("Setup Wizard")               # secondTitle
    out += counted("--quiet")                    # commandLine
    out += counted("http://example.com/welcome") # url
    out += bool32(0)                             # overSoundOn
    out += counted("sounds/hover-off.wav")       # overSound
    out += bool32(1)                             # clickSoundOn
    out += counted("sounds/click.wav")           # clickSound
    out += int32(6)                              # frame
    out += int32(31) + int32(32) + int32(133) + int32(74)  # left, top, right, bottom

    # Frame 2: the default background, no sound; a link that jumps, an
    # image whose hilite image is missing, an image without its bitmap and
    # an empty text.
    out += counted("Frame 3")                    # name
    out += counted("Second Page")                # title
    out += int32(9)                              # number
    out += int32(300)                            # width
    out += int32(180)                            # height
    out += bool32(0)                             # soundOn
    out += colorref(0xDD, 0xEE, 0xF1)            # bgColor
    out += bool32(1)                             # bgUseDefault
    out += bool32(0)                             # bgTransparent
    out += bool32(0)                             # bgLoaded
    out += int32(4)                              # objectCount

    out += int32(1)                              # type: link
    out += int32(1)                              # command: Jump to Frame
    out += int32(3)                              # action: Nothing
    out += int32(4)                              # cursor: I-Beam
    out += counted("docs/readme.txt")            # target
    out += bool32(0)                             # trackSecondWindow
    out += counted("")                           # firstTitle
    out += counted("Old Title")                  # secondTitle
    out += counted("-v")                         # commandLine
    out += counted("")                           # url
    out += bool32(1)                             # overSoundOn
    out += counted("sounds/hover.wav")           # overSound
    out += bool32(0)                             # clickSoundOn
    out += counted("sounds/click-off.wav")       # clickSound
    out += int32(2)                              # frame
    out += int32(41) + int32(42) + int32(143) + int32(84)  # left, top, right, bottom

    out += int32(5)                              # type: image
    out += bool32(1)                             # transparent
    out += bool32(1)                             # imageLoaded
    out += counted("art/logo.bmp")               # image
    out += int32(51)                             # left
    out += int32(52)                             # top
    out += bool32(0)                             # hiliteLoaded
    out += bool32(1)                             # hasHilite

    out += int32(5)                              # type: image
    out += bool32(0)                             # transparent
    out += bool32(0)                             # imageLoaded
    out += bool32(0)                             # hiliteLoaded
    out += bool32(0)                             # hasHilite

    out += int32(0)                              # type: text
    out += int32(0)                              # textLength (an empty text)
    out += colorref(0x71, 0x72, 0x73)            # textColor
    out += colorref(0x74, 0x75, 0x76)            # hiliteColor
    out += int32(61) + int32(62) + int32(63) + int32(64)  # left, top, right, bottom
    out += logfont(-13, 3, 5, 8, 300, 1, 0, 1, 9, 2, 1, 3, 18, "Tahoma")  # font

    out += int16(9)                              # firstFrame
    return bytes(out)


# --- The resource archive --------------------------------------------------

IDENTIFICATION = ("Ombrix Resource Archive VERSION *1.0*. "
                  "Bitmaps and sounds of a console built with Ombrix Developer.")


def archive():
    out = bytearray()
    out += padded(IDENTIFICATION, 256)           # identification
    out += int32(len(BITMAPS) + len(SOUNDS))     # entryCount
    for entry_type, entries in ((0, BITMAPS), (1, SOUNDS)):
        for name, data in entries:
            header_offset = len(out)
            out += int32(entry_type)             # type
            out += int32(header_offset + 268)    # dataOffset: just after this header
            out += int32(len(data))              # dataLength
            out += padded(name, 256)             # name
            out += data
    out += b"EOF"                                # trailer
    return bytes(out)


def main():
    for name, data in BITMAPS + SOUNDS:
        (HERE / name).parent.mkdir(exist_ok=True)
        (HERE / name).write_bytes(data)
    (HERE / "Ombrix.dat").write_bytes(document())
    (HERE / "Ombrix.omr").write_bytes(archive())


if __name__ == "__main__":
    main()
