#!/usr/bin/python3
# The web release's zip: sound, holding exactly the page's files at its top, each as built, and the
# licences (the game's LICENSE.txt word for word, the font's LGPL beside the font); unpacked on its
# own, the page loads, plays and keeps working offline.
#
#   zip_web.py ZIP PAGE-DIRECTORY LICENSE FORM-RESOURCE
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile


def fail(what):
    sys.exit('FAIL: ' + what)


def main():
    if len(sys.argv) != 5:
        sys.exit('usage: zip_web.py ZIP PAGE-DIRECTORY LICENSE FORM-RESOURCE')
    zip_path, page, licence, form = sys.argv[1:]
    if not os.path.isfile(zip_path):
        fail('no zip ' + zip_path)
    with zipfile.ZipFile(zip_path) as archive:
        broken = archive.testzip()
        if broken is not None:
            fail('%s is damaged in the zip' % broken)
        names = sorted(archive.namelist())
        wanted = sorted(os.listdir(page) + ['LICENSE.txt'])
        if names != wanted:
            fail('the zip holds %s, not %s' % (names, wanted))
        for name in os.listdir(page):
            with open(os.path.join(page, name), 'rb') as built:
                if archive.read(name) != built.read():
                    fail(name + ' in the zip is not the built one')
        with open(licence, 'rb') as text:
            if archive.read('LICENSE.txt') != text.read():
                fail('LICENSE.txt is not LICENSE')
        fonts = [n for n in names if n.endswith('.ttf')]
        if not fonts:
            fail('no font in the zip')
        for font in fonts:
            notice = font[:-len('.ttf')] + '.LICENSE.txt'
            if notice not in names:
                fail('%s has no licence beside it' % font)
            text = archive.read(notice).decode('latin-1')
            if 'GNU LESSER GENERAL PUBLIC LICENSE' not in text or 'Version 2.1' not in text:
                fail(notice + ' is not the LGPL 2.1')
        scratch = tempfile.mkdtemp(prefix='tamlo-web-zip-')
        try:
            archive.extractall(os.path.join(scratch, 'site'))
            # The unpacked page alone: it plays, and after one visit it plays offline.
            play = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'play_web.py')
            result = subprocess.run(['/usr/bin/python3', play, os.path.join(scratch, 'site'), form,
                                     'WebPage.test_start_game_a_click_and_the_computers_red_reply',
                                     'WebPage.test_after_one_visit_it_loads_and_plays_offline'])
            if result.returncode != 0:
                fail('the unpacked page does not play')
        finally:
            shutil.rmtree(scratch, ignore_errors=True)
    print('the zip holds the page and its licences, and the page plays from it')


if __name__ == '__main__':
    main()
