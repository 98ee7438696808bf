#!/usr/bin/python3
"""Fails when the page's program and page, each file gzip'd as a server sends it (level 9), add up
to more than a bound: a change that makes a player download much more shows here first.

  page_size.py BOUND-BYTES FILE...   (the page's index.html, tamlo.js and tamlo.wasm)"""
import gzip
import os
import sys


def main(argv):
    if len(argv) < 3 or not argv[1].isdigit():
        sys.exit(__doc__)
    bound = int(argv[1])
    sizes = {}
    for path in argv[2:]:
        with open(path, 'rb') as f:
            data = f.read()
        sizes[os.path.basename(path)] = (len(data), len(gzip.compress(data, 9, mtime=0)))
    for name, (raw, packed) in sizes.items():
        print('%-12s %7d bytes, %6d gzip\'d' % (name, raw, packed))
    total = sum(packed for _, packed in sizes.values())
    print('together %d bytes gzip\'d, bound %d' % (total, bound))
    if total > bound:
        sys.exit('the page grew: %d bytes gzip\'d, more than the bound of %d' % (total, bound))


if __name__ == '__main__':
    main(sys.argv)
