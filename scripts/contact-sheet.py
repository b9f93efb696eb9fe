#!/usr/bin/python3
"""Tiles the screenshots docs/screenshots.tbs writes into one picture with a
caption under each: docs/contact-sheet.png, shown in the README.

    scripts/contact-sheet.py [--script docs/screenshots.tbs] [--out docs/contact-sheet.png]

The pictures and their order come from the script's `screenshot FILE` lines,
so a screen added there shows up here too; the caption is the file's name.
Needs Pillow (Debian's python3-pil, which scripts/screenshots installs).
"""
import argparse
import os
import sys

from PIL import Image, ImageDraw, ImageFont

COLUMNS = 6
THUMB_WIDTH = 240  # a 720x1280 screen at a third of its size
GAP = 16
CAPTION = 34
FONT = "/usr/share/fonts/truetype/liberation/LiberationSans-Bold.ttf"


def screenshots(script):
    """The files a script's `screenshot FILE` lines write, in order, once each."""
    files = []
    with open(script, encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if len(words) == 2 and words[0] == "screenshot" and words[1] not in files:
                files.append(words[1])
    return files


def caption(path):
    return os.path.splitext(os.path.basename(path))[0].replace("-", " ")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--script", default="docs/screenshots.tbs")
    parser.add_argument("--out", default="docs/contact-sheet.png")
    args = parser.parse_args()

    files = [f for f in screenshots(args.script) if os.path.abspath(f) != os.path.abspath(args.out)]
    missing = [f for f in files if not os.path.isfile(f)]
    if not files or missing:
        print("contact-sheet: %s" % ("missing " + ", ".join(missing) if missing else "no screenshot lines in " +
                                     args.script), file=sys.stderr)
        return 1
    pictures = [Image.open(f).convert("RGB") for f in files]
    thumb_height = max(round(p.height * THUMB_WIDTH / p.width) for p in pictures)
    rows = (len(pictures) + COLUMNS - 1) // COLUMNS
    cell_w, cell_h = THUMB_WIDTH + GAP, thumb_height + CAPTION + GAP
    sheet = Image.new("RGB", (GAP + COLUMNS * cell_w, GAP + rows * cell_h), (32, 28, 36))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 20) if os.path.isfile(FONT) else ImageFont.load_default()
    for i, (path, picture) in enumerate(zip(files, pictures)):
        x, y = GAP + (i % COLUMNS) * cell_w, GAP + (i // COLUMNS) * cell_h
        thumb = picture.resize((THUMB_WIDTH, round(picture.height * THUMB_WIDTH / picture.width)), Image.LANCZOS)
        sheet.paste(thumb, (x, y))
        text = caption(path)
        width = draw.textlength(text, font=font)
        draw.text((x + (THUMB_WIDTH - width) / 2, y + thumb_height + 6), text, font=font, fill=(245, 240, 225))
    sheet.save(args.out, optimize=True)
    print("wrote %s (%d screens)" % (args.out, len(files)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
