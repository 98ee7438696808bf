#!/usr/bin/python3
# xpm2png: writes an XPM picture (one character per pixel, colours as #RRGGBB or None) as a PNG
# file of the given size, for the web page's icons.
#
#   xpm2png.py PICTURE.xpm ICON.png SIZE
#
# Scaling picks the nearest source pixel, so every size shows the same picture with hard pixel
# edges instead of a blurred copy; "None" is transparent. Exits with 1 and a message when the
# picture cannot be read or the size is not a whole number from 1 to 1024.
import re
import struct
import sys
import zlib


def fail(what):
    sys.stderr.write('xpm2png: %s\n' % what)
    sys.exit(1)


def read_xpm(path):
    try:
        strings = re.findall(r'"([^"]*)"', open(path, encoding='latin-1').read())
    except OSError as error:
        fail('cannot read %s: %s' % (path, error))
    try:
        width, height, count, per = (int(v) for v in strings[0].split()[:4])
    except (IndexError, ValueError):
        fail('%s: no XPM header' % path)
    if per != 1 or len(strings) < 1 + count + height:
        fail('%s: not a picture of one character per pixel' % path)
    colours = {}
    for entry in strings[1:1 + count]:
        m = re.match(r'(.)\s+c\s+(#[0-9A-Fa-f]{6}|None)\s*$', entry)
        if not m:
            fail('%s: colour %r' % (path, entry))
        value = m.group(2)
        colours[m.group(1)] = (0, 0, 0, 0) if value == 'None' else (
            int(value[1:3], 16), int(value[3:5], 16), int(value[5:7], 16), 255)
    rows = strings[1 + count:1 + count + height]
    if any(len(row) != width or any(c not in colours for c in row) for row in rows):
        fail('%s: a row of the wrong width or with an unknown colour' % path)
    return width, height, [[colours[c] for c in row] for row in rows]


def chunk(kind, body):
    return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body))


def write_png(path, size, width, height, pixels):
    raw = bytearray()
    for y in range(size):
        raw.append(0)  # no filter
        row = pixels[y * height // size]
        for x in range(size):
            raw.extend(row[x * width // size])
    data = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', size, size, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))
    try:
        with open(path, 'wb') as out:
            out.write(data)
    except OSError as error:
        fail('cannot write %s: %s' % (path, error))


def main():
    if len(sys.argv) != 4:
        fail('usage: xpm2png.py PICTURE.xpm ICON.png SIZE')
    try:
        size = int(sys.argv[3])
    except ValueError:
        size = 0
    if not 1 <= size <= 1024:
        fail('bad size %s' % sys.argv[3])
    width, height, pixels = read_xpm(sys.argv[1])
    write_png(sys.argv[2], size, width, height, pixels)


if __name__ == '__main__':
    main()
