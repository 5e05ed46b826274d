#!/usr/bin/python3
"""Draws the editor's PNG images into this folder.

Run it after changing a drawing and commit the PNGs it writes: the build embeds
the committed files and needs no image tools. Every image is drawn at a multiple
of its final size and scaled down with premultiplied alpha, which gives smooth
edges without halos. Text in the logo uses the embedded bold face from ../fonts.

Usage: /usr/bin/python3 draw_images.py   (needs python3-pil)
"""

import math
import os

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = os.path.join(HERE, "..", "fonts")

ACCENT_RED = (0xD2, 0x2C, 0x24)
LINK_BLUE = (0x14, 0x7E, 0xC1)
LIGHT_GREY = (0xD3, 0xD3, 0xD3)
MID_GREY = (0x9E, 0xA3, 0xA7)
SLATE_GREY = (0x51, 0x5D, 0x64)
DARK_GREY = (0x26, 0x2C, 0x31)
LINE_GREY = (0x3A, 0x42, 0x48)
WHITE = (0xFF, 0xFF, 0xFF)


def rgba(colour, alpha=255):
    return colour + (alpha,)


class Canvas:
    """An oversampled RGBA drawing surface for one image of a final pixel size."""

    def __init__(self, width, height, oversampling):
        self.width = width
        self.height = height
        self.k = oversampling
        self.image = Image.new("RGBA", (width * oversampling, height * oversampling), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def s(self, *values):
        """Scales final-size coordinates to the oversampled surface."""
        scaled = [v * self.k for v in values]
        return scaled[0] if len(scaled) == 1 else scaled

    def finish(self):
        # Resampling in premultiplied form keeps transparent pixels' colour out of the edges.
        small = self.image.convert("RGBa").resize((self.width, self.height), Image.LANCZOS)
        return small.convert("RGBA")


def save_rgba(canvas, name):
    canvas.finish().save(os.path.join(HERE, name), optimize=True)


def save_grey_alpha(canvas, name):
    canvas.finish().convert("LA").save(os.path.join(HERE, name), optimize=True)


def draw_wave(canvas, x0, x1, centre_y, amplitude, periods, colour, width):
    points = []
    steps = 200
    for i in range(steps + 1):
        t = i / steps
        x = x0 + (x1 - x0) * t
        y = centre_y - amplitude * math.sin(2.0 * math.pi * periods * t)
        points.append(canvas.s(x, y))
    canvas.draw.line([tuple(p) for p in points], fill=colour, width=int(canvas.s(width)), joint="curve")


def draw_tracked_text(canvas, x, baseline_y, text, font_file, size_px, tracking_px, colour):
    """Draws text with extra space between letters; returns the x after the last letter."""
    font = ImageFont.truetype(os.path.join(FONTS, font_file), int(canvas.s(size_px)))
    cursor = canvas.s(x)
    for letter in text:
        canvas.draw.text((cursor, canvas.s(baseline_y)), letter, font=font, fill=colour, anchor="ls")
        cursor += font.getlength(letter) + canvas.s(tracking_px)
    return cursor / canvas.k - tracking_px


def logo():
    c = Canvas(844, 128, 4)
    # Emblem: a red disc carrying a tone and its octave below.
    c.draw.ellipse(c.s(6, 6, 122, 122), fill=rgba(ACCENT_RED))
    draw_wave(c, 22, 106, 64, 24, 2.0, rgba(WHITE), 5)
    draw_wave(c, 22, 106, 64, 32, 1.0, rgba(WHITE, 150), 3)
    end = draw_tracked_text(c, 150, 84, "CORVANTA", "Gibbs_Medium.ttf", 46, 7, rgba(WHITE))
    c.draw.rectangle(c.s(end + 22, 34, end + 25, 94), fill=rgba(WHITE, 110))
    draw_tracked_text(c, end + 48, 84, "VARNOTH", "Gibbs_Bold.ttf", 46, 7, rgba(WHITE))
    save_rgba(c, "logo.png")


def power_symbol(name, colour):
    c = Canvas(62, 66, 4)
    centre_x, centre_y, radius, stroke = 31, 37, 23, 6
    c.draw.arc(c.s(centre_x - radius, centre_y - radius, centre_x + radius, centre_y + radius),
               start=-58, end=238, fill=colour, width=int(c.s(stroke)))
    c.draw.rounded_rectangle(c.s(centre_x - stroke / 2, 4, centre_x + stroke / 2, 36),
                             radius=c.s(stroke / 2), fill=colour)
    save_rgba(c, name)


def curved_arrow(name, mirrored):
    c = Canvas(59, 27, 4)
    # Upper half of an ellipse ending on the left in a downward arrowhead.
    c.draw.arc(c.s(11, 5, 55, 47), start=180, end=360, fill=rgba(LIGHT_GREY), width=int(c.s(4)))
    c.draw.polygon([tuple(c.s(2, 15)), tuple(c.s(22, 15)), tuple(c.s(12, 26))], fill=rgba(LIGHT_GREY))
    image = c.finish()
    if mirrored:
        image = image.transpose(Image.FLIP_LEFT_RIGHT)
    image.save(os.path.join(HERE, name), optimize=True)


def update_available():
    c = Canvas(20, 20, 8)
    c.draw.ellipse(c.s(0, 0, 20, 20), fill=rgba(ACCENT_RED))
    box = c.s(5, 5, 15, 15)
    stroke = int(c.s(1.6))
    c.draw.arc(box, start=200, end=340, fill=rgba(WHITE), width=stroke)
    c.draw.arc(box, start=20, end=160, fill=rgba(WHITE), width=stroke)
    # Arrowheads at the clockwise end of each arc.
    for angle_deg in (340, 160):
        a = math.radians(angle_deg)
        tip_x, tip_y = 10 + 5 * math.cos(a), 10 + 5 * math.sin(a)
        tangent = (-math.sin(a), math.cos(a))
        normal = (math.cos(a), math.sin(a))
        head = [
            (tip_x + 2.2 * tangent[0], tip_y + 2.2 * tangent[1]),
            (tip_x + 1.9 * normal[0], tip_y + 1.9 * normal[1]),
            (tip_x - 1.9 * normal[0], tip_y - 1.9 * normal[1]),
        ]
        c.draw.polygon([tuple(c.s(x, y)) for x, y in head], fill=rgba(WHITE))
    save_rgba(c, "updateavailable.png")


def chain_link(name, width, height, colour, stroke, oversampling):
    """Two interlocked rounded links along the rising diagonal."""
    c = Canvas(width, height, oversampling)
    size = max(width, height)
    layer = Image.new("RGBA", (int(c.s(size)), int(c.s(size))), (0, 0, 0, 0))
    draw = ImageDraw.Draw(layer)
    centre = size / 2
    link_length, link_height, offset = size * 0.56, size * 0.3, size * 0.17
    boxes = [
        (centre - offset - link_length / 2, centre - link_height / 2, centre - offset + link_length / 2, centre + link_height / 2),
        (centre + offset - link_length / 2, centre - link_height / 2, centre + offset + link_length / 2, centre + link_height / 2),
    ]
    draw.rounded_rectangle(c.s(*boxes[0]), radius=c.s(link_height / 2), outline=colour, width=int(c.s(stroke)))
    # Clear a margin around the second link so the first appears to pass beneath it.
    gap = stroke * 0.9
    grown = (boxes[1][0] - gap, boxes[1][1] - gap, boxes[1][2] + gap, boxes[1][3] + gap)
    draw.rounded_rectangle(c.s(*grown), radius=c.s(link_height / 2 + gap), outline=(0, 0, 0, 0), width=int(c.s(stroke + 2 * gap)))
    draw.rounded_rectangle(c.s(*boxes[0]), radius=c.s(link_height / 2), outline=colour, width=int(c.s(stroke)))
    draw.rounded_rectangle(c.s(*boxes[1]), radius=c.s(link_height / 2), outline=colour, width=int(c.s(stroke)))
    layer = layer.rotate(45, resample=Image.BICUBIC)
    c.image.paste(layer, (int(c.s((width - size) / 2)), int(c.s((height - size) / 2))), layer)
    save_rgba(c, name)


def slider_thumb():
    c = Canvas(164, 61, 4)
    c.draw.rounded_rectangle(c.s(2, 4, 140, 57), radius=c.s(6), fill=rgba(MID_GREY))
    c.draw.polygon([tuple(c.s(138, 15)), tuple(c.s(162, 30.5)), tuple(c.s(138, 46))], fill=rgba(MID_GREY))
    c.draw.rectangle(c.s(20, 29, 118, 32), fill=rgba(LIGHT_GREY))
    save_grey_alpha(c, "slider.png")


def speech_bubble():
    c = Canvas(195, 113, 4)
    faint = rgba(WHITE, 70)
    c.draw.rounded_rectangle(c.s(3, 3, 192, 88), radius=c.s(14), outline=faint, width=int(c.s(3)))
    c.draw.polygon([tuple(c.s(82, 86)), tuple(c.s(113, 86)), tuple(c.s(97.5, 110))], fill=faint)
    c.draw.polygon([tuple(c.s(87, 85)), tuple(c.s(108, 85)), tuple(c.s(97.5, 101))], fill=(0, 0, 0, 0))
    save_grey_alpha(c, "slider percentage.png")


def empty_checkbox():
    c = Canvas(89, 89, 4)
    c.draw.rounded_rectangle(c.s(4, 4, 85, 85), radius=c.s(14), outline=rgba(LIGHT_GREY), width=int(c.s(6)))
    save_grey_alpha(c, "empty checkbox.png")


def filled_checkbox():
    c = Canvas(89, 89, 4)
    c.draw.rounded_rectangle(c.s(4, 4, 85, 85), radius=c.s(14), fill=rgba(SLATE_GREY))
    tick = [tuple(c.s(22, 46)), tuple(c.s(38, 62)), tuple(c.s(68, 28))]
    c.draw.line(tick, fill=rgba(WHITE), width=int(c.s(9)), joint="curve")
    for x, y in ((22, 46), (68, 28)):
        c.draw.ellipse(c.s(x - 4.5, y - 4.5, x + 4.5, y + 4.5), fill=rgba(WHITE))
    save_rgba(c, "filled checkbox.png")


def level_background():
    c = Canvas(54, 1522, 2)
    c.draw.rounded_rectangle(c.s(1, 1, 53, 1521), radius=c.s(6), fill=rgba(DARK_GREY), outline=rgba(LINE_GREY), width=int(c.s(2)))
    for y in range(60, 1522, 60):
        c.draw.rectangle(c.s(6, y, 12, y + 1), fill=rgba(LINE_GREY))
        c.draw.rectangle(c.s(42, y, 48, y + 1), fill=rgba(LINE_GREY))
    save_rgba(c, "level-background.png")


def level_line():
    c = Canvas(18, 1522, 2)
    c.draw.rounded_rectangle(c.s(6, 1, 12, 1521), radius=c.s(3), fill=rgba(LINE_GREY))
    save_rgba(c, "level line.png")


def main():
    logo()
    power_symbol("bypass-untoggled.png", rgba(ACCENT_RED))
    power_symbol("bypass-toggled.png", rgba(LINK_BLUE, 150))
    curved_arrow("undo-arrow.png", mirrored=False)
    curved_arrow("redo-arrow.png", mirrored=True)
    update_available()
    chain_link("LinkOff.png", 100, 105, rgba(MID_GREY), 7, 4)
    chain_link("LinkOn.png", 100, 105, rgba(ACCENT_RED), 7, 4)
    slider_thumb()
    speech_bubble()
    empty_checkbox()
    filled_checkbox()
    level_background()
    level_line()
    chain_link("link.png", 32, 32, rgba(WHITE), 2.4, 8)


if __name__ == "__main__":
    main()
