#!/usr/bin/python3
# Takes the pictures that the page's tests compare the page with at its designed size and a larger
# one (play_web.py, test_the_designed_size_and_a_larger_one_are_drawn_as_before): the scenes of
# play_web.scenes in headless Chromium, written as reference/WIDTHxHEIGHT-SCENE.png beside this
# script. They were taken once from a build of the page as it was before the form followed a
# viewport smaller than its designed client area; take them again only for a change that is meant
# to change the page at those sizes.
#
#   reference_pictures.py PAGE-DIRECTORY FORM-RESOURCE
import os
import sys

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import chromium  # noqa: E402
import play_web  # noqa: E402


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: reference_pictures.py PAGE-DIRECTORY FORM-RESOURCE')
    play_web.controls = play_web.read_resource(sys.argv[2])
    site = chromium.Site(os.path.abspath(sys.argv[1]))
    try:
        browser = chromium.Browser(play_web.WIDTH, play_web.HEIGHT)
        try:
            os.makedirs(play_web.REFERENCES, exist_ok=True)
            for width, height in play_web.UNCHANGED:
                page = browser.page()
                for scene, png in play_web.scenes(page, site.url(play_web.PAGE), width, height):
                    path = play_web.reference_name(width, height, scene)
                    with open(path, 'wb') as f:
                        f.write(png)
                    print(path)
                errors = page.errors()
                page.close()
                if errors:
                    sys.exit('the page reported errors: %s' % errors)
        finally:
            browser.close()
    finally:
        site.stop()


if __name__ == '__main__':
    main()
