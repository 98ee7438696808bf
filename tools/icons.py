#!/usr/bin/python3
# icons: the one converter of the program's picture (an XPM of at most 16 colours) into every file
# the builds ship it in, with Pillow (Debian's python3-pil):
#
#   icons.py png PICTURE.xpm ICON.png SIZE                   the web page's icons
#   icons.py theme PICTURE.xpm THEME-DIR NAME SIZE...        THEME-DIR/SIZExSIZE/apps/NAME.png
#   icons.py ico PICTURE.xpm ICON.ico SIZE...                the Windows icon: each size up to 48 as
#                                                            a bitmap of the picture's 16 colours,
#                                                            larger ones as PNG (read since Vista)
#   icons.py bitmap PICTURE.xpm IMAGE.bmp WIDTH HEIGHT FACTOR RRGGBB
#                                                            a 24-bit bitmap of that colour with the
#                                                            picture FACTOR times as large in its
#                                                            middle (the installer's artwork)
#
# Scaling picks the nearest source pixel, so every size shows the same picture with hard pixel edges
# instead of a blurred copy. Exits with 1 and a message on stderr when the picture cannot be read,
# an argument is out of range, or a file cannot be written.
import io
import os
import re
import struct
import sys

from PIL import Image

# The largest size written as a bitmap; above it, PNG is smaller by far (the 256 px bitmap is about
# 40 KB of the program).
LARGEST_BITMAP = 48


def fail(what):
    sys.stderr.write('icons: %s\n' % what)
    sys.exit(1)


def number(text, low, high):
    try:
        value = int(text, 10)
    except ValueError:
        value = None
    if value is None or not low <= value <= high:
        fail('%s is not a whole number from %d to %d' % (text, low, high))
    return value


def read_picture(path):
    """The picture as RGBA. Pillow's XPM reader takes every line after the colours for a row of
    pixels, so the C comments between them (such as /* pixels */) are left out before it reads."""
    try:
        with open(path, 'rb') as f:
            text = f.read()
        marker = b'/* XPM */'
        if not text.startswith(marker):
            fail('%s is not an XPM picture' % path)
        text = marker + re.sub(rb'[ \t]*/\*.*?\*/[ \t]*\n?', b'', text[len(marker):], flags=re.S)
        picture = Image.open(io.BytesIO(text), formats=['XPM'])
        picture.load()
    except (OSError, SyntaxError, ValueError) as error:
        fail('cannot read %s: %s' % (path, error))
    if len(picture.convert('RGBA').getcolors(256) or ()) > 16:
        fail('%s has more than 16 colours' % path)
    return picture.convert('RGBA')


def scaled(picture, size):
    """The picture at size x size, each pixel the source pixel under its top left corner (Pillow's
    nearest neighbour takes the one under its centre, which shifts a picture made smaller)."""
    source = picture.load()
    out = Image.new('RGBA', (size, size))
    out.putdata([source[x * picture.width // size, y * picture.height // size]
                 for y in range(size) for x in range(size)])
    return out


def save(image, path, kind, **options):
    directory = os.path.dirname(path)
    try:
        if directory:
            os.makedirs(directory, exist_ok=True)
        image.save(path, kind, **options)
    except OSError as error:
        fail('cannot write %s: %s' % (path, error))


def ico_entry(picture, size):
    """One picture of the icon file as its directory entry and its data. Pillow writes the data;
    a bitmap is taken out of a one-picture icon file that Pillow wrote with the 16 colours."""
    image = scaled(picture, size)
    single = io.BytesIO()
    if size <= LARGEST_BITMAP:
        opaque = image.convert('RGB')
        image = opaque.quantize(colors=16, method=Image.Quantize.FASTOCTREE, dither=Image.Dither.NONE)
        if image.convert('RGB').tobytes() != opaque.tobytes():
            fail('the picture does not fit 16 colours')
        image.save(single, 'ICO', sizes=[(size, size)], bitmap_format='bmp')
    else:
        image.save(single, 'ICO', sizes=[(size, size)])
    data = single.getvalue()
    entry = bytearray(data[6:22])
    # One colour plane, as Windows' own icon files say (Pillow leaves it 0).
    entry[4:6] = struct.pack('<H', 1)
    length, offset = struct.unpack('<II', entry[8:16])
    picture = data[offset:offset + length]
    if size <= LARGEST_BITMAP:
        # Pillow 9 writes the transparency mask's rows unpadded; a bitmap's rows are padded to 32
        # bits, and readers take the mask so. The picture is opaque: the mask is all zeros.
        unpadded, padded = (size + 7) // 8 * size, (size + 31) // 32 * 4 * size
        picture = picture[:len(picture) - unpadded] + bytes(padded)
        entry[8:12] = struct.pack('<I', len(picture))
    return entry, picture


def write_ico(picture, path, sizes):
    entries = [ico_entry(picture, size) for size in sizes]
    out = bytearray(struct.pack('<HHH', 0, 1, len(entries)))
    offset = len(out) + 16 * len(entries)
    for entry, data in entries:
        out += entry[:12] + struct.pack('<I', offset)
        offset += len(data)
    for _, data in entries:
        out += data
    try:
        with open(path, 'wb') as f:
            f.write(out)
    except OSError as error:
        fail('cannot write %s: %s' % (path, error))


def main(argv):
    kind = argv[1] if len(argv) > 1 else None
    if kind == 'png' and len(argv) == 5:
        save(scaled(read_picture(argv[2]), number(argv[4], 1, 1024)), argv[3], 'PNG')
    elif kind == 'theme' and len(argv) >= 6:
        picture = read_picture(argv[2])
        for text in argv[5:]:
            size = number(text, 1, 1024)
            save(scaled(picture, size), os.path.join(argv[3], '%dx%d' % (size, size), 'apps', argv[4] + '.png'),
                 'PNG')
    elif kind == 'ico' and len(argv) >= 5:
        write_ico(read_picture(argv[2]), argv[3], [number(text, 1, 256) for text in argv[4:]])
    elif kind == 'bitmap' and len(argv) == 8:
        picture = read_picture(argv[2])
        width, height = number(argv[4], 1, 4096), number(argv[5], 1, 4096)
        factor = number(argv[6], 1, 64)
        if len(argv[7]) != 6 or any(c not in '0123456789abcdefABCDEF' for c in argv[7]):
            fail('bad colour ' + argv[7])
        artwork = Image.new('RGB', (width, height), '#' + argv[7])
        large = picture.resize((picture.width * factor, picture.height * factor), Image.Resampling.NEAREST)
        artwork.paste(large, ((width - large.width) // 2, (height - large.height) // 2), large)
        save(artwork, argv[3], 'BMP')
    else:
        fail('usage: icons.py png PICTURE ICON.png SIZE | theme PICTURE DIR NAME SIZE... | '
             'ico PICTURE ICON.ico SIZE... | bitmap PICTURE IMAGE.bmp WIDTH HEIGHT FACTOR RRGGBB')


if __name__ == '__main__':
    main(sys.argv)
