#!/usr/bin/python3
"""Draws every image the program shows into images/ (run by hand, output committed).

    /usr/bin/python3 src/Resources/draw_images.py [output folder]

Needs Debian's python3-pil and the Open Sans faces of fonts-open-sans. Every
picture is drawn at four times its size and reduced with a box filter (in
premultiplied alpha), which gives clean anti-aliased edges. The small icons are
laid out on a 24-unit grid (`Pen`), so one drawing serves any size: the same
padlock is the 20 px button icon and the big one of the slideshow.

Sizes are those of the labels, buttons and indicators that show the pictures,
in 72-dpi units; Qt scales them when the screen needs it.
"""
import math
import os
import sys

from PIL import Image, ImageChops, ImageDraw, ImageFont

SS = 4  # supersampling factor
FONT_DIR = "/usr/share/fonts/truetype/open-sans"

# Palette
BLUE = (41, 162, 226)  # action colour of the forms
# The forms' action colour behind white text: dark enough for 4.5:1.
TEXT_BLUE = (0, 102, 160)
LOGO_BLUE = (73, 153, 226)  # #4999e2
BRIGHT_BLUE = (29, 161, 229)
DARK = (46, 46, 46)  # #2e2e2e header
TEXT_DARK = (45, 45, 45)
GREY = (142, 142, 142)
LIGHT_GREY = (202, 211, 214)
BORDER_GREY = (190, 196, 199)
GREEN = (129, 184, 35)
SUCCESS_GREEN = (76, 175, 80)
RED = (224, 60, 49)
ORANGE = (242, 97, 0)
WHITE = (255, 255, 255)
CLEAR = (0, 0, 0, 0)


def rgba(col, alpha=255):
    return tuple(col[:3]) + (alpha,)


_fonts = {}


def font(face, px):
    key = (face, px)
    if key not in _fonts:
        _fonts[key] = ImageFont.truetype(os.path.join(FONT_DIR, "OpenSans-%s.ttf" % face), int(round(px)))
    return _fonts[key]


class Canvas:
    """An RGBA picture drawn at SS times its final size; coordinates are final pixels."""

    def __init__(self, w, h, bg=CLEAR):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), rgba(bg, bg[3] if len(bg) > 3 else 255))
        self.draw = ImageDraw.Draw(self.img)

    def layer(self):
        return Canvas(self.w, self.h)

    def compose(self, other, opacity=1.0):
        src = other.img
        if opacity < 1.0:
            src = src.copy()
            src.putalpha(src.getchannel("A").point(lambda a: int(a * opacity + 0.5)))
        self.img.alpha_composite(src)

    def pen(self, x, y, size, grid=24.0):
        return Pen(self, x, y, size / grid)

    def gradient(self, top, bottom, box=None, horizontal=False):
        x0, y0, x1, y1 = box or (0, 0, self.w, self.h)
        w, h = int((x1 - x0) * SS), int((y1 - y0) * SS)
        ramp = Image.linear_gradient("L")
        if horizontal:
            ramp = ramp.rotate(90, expand=True).transpose(Image.FLIP_LEFT_RIGHT)
        ramp = ramp.resize((w, h), Image.BILINEAR)
        a = Image.new("RGBA", (w, h), rgba(top, top[3] if len(top) > 3 else 255))
        b = Image.new("RGBA", (w, h), rgba(bottom, bottom[3] if len(bottom) > 3 else 255))
        self.img.paste(Image.composite(b, a, ramp), (int(x0 * SS), int(y0 * SS)))

    def text(self, x, y, s, face, px, col, anchor="mm", alpha=255):
        """Blends text through a coverage mask, so its edges stay clean on transparency."""
        mask = Image.new("L", self.img.size, 0)
        ImageDraw.Draw(mask).text((x * SS, y * SS), s, font=font(face, px * SS), fill=255, anchor=anchor)
        if alpha < 255:
            mask = mask.point(lambda v: v * alpha // 255)
        solid = Image.new("RGBA", self.img.size, rgba(col))
        solid.putalpha(mask)
        self.img.alpha_composite(solid)

    def text_width(self, s, face, px):
        box = font(face, px * SS).getbbox(s)
        return (box[2] - box[0]) / SS

    def save(self, path):
        small = self.img.convert("RGBa").resize((self.w, self.h), Image.BOX).convert("RGBA")
        small.save(path, optimize=True)


class Pen:
    """Draws on a canvas in grid units: (u, v) maps to (x + u * s, y + v * s) final pixels."""

    def __init__(self, canvas, x, y, s):
        self.c, self.x, self.y, self.s = canvas, x, y, s
        self.d = canvas.draw

    def p(self, u, v):
        return ((self.x + u * self.s) * SS, (self.y + v * self.s) * SS)

    def k(self, n):
        return n * self.s * SS

    def rect(self, u0, v0, u1, v1, fill=None, r=0, outline=None, w=0):
        (x0, y0), (x1, y1) = self.p(u0, v0), self.p(u1, v1)
        kw = dict(fill=fill, outline=outline, width=max(1, int(round(self.k(w)))) if outline else 0)
        if r > 0:
            self.d.rounded_rectangle((x0, y0, x1, y1), radius=self.k(r), **kw)
        else:
            self.d.rectangle((x0, y0, x1, y1), **kw)

    def ell(self, cu, cv, ru, rv=None, fill=None, outline=None, w=0):
        rv = ru if rv is None else rv
        (x0, y0), (x1, y1) = self.p(cu - ru, cv - rv), self.p(cu + ru, cv + rv)
        self.d.ellipse((x0, y0, x1, y1), fill=fill, outline=outline,
                       width=max(1, int(round(self.k(w)))) if outline else 0)

    def poly(self, pts, fill):
        self.d.polygon([self.p(u, v) for u, v in pts], fill=fill)

    def line(self, pts, col, w, caps=True):
        self.d.line([self.p(u, v) for u, v in pts], fill=col, width=max(1, int(round(self.k(w)))), joint="curve")
        if caps:
            for u, v in pts:
                self.ell(u, v, w / 2.0, fill=col)

    def arc(self, cu, cv, r, a0, a1, col, w):
        """Arc of radius r (middle of the stroke), angles in degrees clockwise from 3 o'clock."""
        (x0, y0), (x1, y1) = self.p(cu - r - w / 2.0, cv - r - w / 2.0), self.p(cu + r + w / 2.0, cv + r + w / 2.0)
        self.d.arc((x0, y0, x1, y1), a0, a1, fill=col, width=max(1, int(round(self.k(w)))))

    def text(self, u, v, s, face, size, col, anchor="mm"):
        x, y = self.p(u, v)
        self.c.text(x / SS, y / SS, s, face, size * self.s, col, anchor)


# ---------------------------------------------------------------------------
# Glyphs on a 24-unit grid. Each takes a Pen and its colours.

def g_check(P, col, w=2.6, pts=((6, 12.5), (10.2, 16.5), (18, 7.5))):
    P.line(list(pts), col, w)


def g_cross(P, col, w=2.2, m=6):
    P.line([(m, m), (24 - m, 24 - m)], col, w)
    P.line([(24 - m, m), (m, 24 - m)], col, w)


def g_plus(P, col, w=2.2, m=6):
    P.line([(12, m), (12, 24 - m)], col, w)
    P.line([(m, 12), (24 - m, 12)], col, w)


def g_minus(P, col, w=2.2, m=6):
    P.line([(m, 12), (24 - m, 12)], col, w)


def g_chevron(P, col, direction, w=2.4):
    pts = {"right": [(9, 5), (16, 12), (9, 19)], "left": [(15, 5), (8, 12), (15, 19)],
           "down": [(5, 9), (12, 16), (19, 9)], "up": [(5, 15), (12, 8), (19, 15)]}[direction]
    P.line(pts, col, w)


def g_trash(P, col):
    P.rect(4, 5, 20, 7, fill=col, r=0.8)  # lid
    P.rect(9, 2.5, 15, 5.5, outline=col, w=1.6, r=1)  # handle
    P.poly([(5.5, 8.5), (18.5, 8.5), (17.3, 21.5), (6.7, 21.5)], fill=col)  # bin
    for u in (9.5, 12, 14.5):
        P.line([(u, 11), (u, 19)], CLEAR, 1.2, caps=False)


def g_magnifier(P, col):
    P.ell(10, 10, 6, outline=col, w=2.4)
    P.line([(14.5, 14.5), (20, 20)], col, 3)


def g_funnel(P, col):
    P.poly([(3.5, 4.5), (20.5, 4.5), (14, 12.5), (14, 19.5), (10, 21.5), (10, 12.5)], fill=col)


def g_sort(P, col):
    P.line([(8, 4.5), (8, 19.5)], col, 2)
    P.line([(4.5, 16), (8, 19.5), (11.5, 16)], col, 2)
    P.line([(16, 19.5), (16, 4.5)], col, 2)
    P.line([(12.5, 8), (16, 4.5), (19.5, 8)], col, 2)


def g_gear(P, col, hole=CLEAR):
    teeth = 8
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        pts = []
        for da, r in ((-0.2, 7), (-0.14, 10.5), (0.14, 10.5), (0.2, 7)):
            pts.append((12 + r * math.cos(a + da), 12 + r * math.sin(a + da)))
        P.poly(pts, fill=col)
    P.ell(12, 12, 7.6, fill=col)
    P.ell(12, 12, 3.2, fill=hole)


def g_person(P, col, cu=12, scale=1.0):
    s = scale
    P.ell(cu, 12 - 4.8 * s, 4.2 * s, fill=col)
    P.d.pieslice((P.p(cu - 8 * s, 12 + 2 * s), P.p(cu + 8 * s, 12 + 18 * s)), 180, 360, fill=col)


def g_group(P, front, back):
    g_person(Pen(P.c, P.x + 5 * P.s, P.y - 1 * P.s, P.s * 0.8), back)
    # a thin gap keeps the front person readable over the one behind
    P.ell(9, 7.7, 5.3, fill=CLEAR)
    P.d.pieslice((P.p(0.3, 12.3), P.p(17.7, 29.7)), 180, 360, fill=CLEAR)
    g_person(P, front, cu=9, scale=0.9)


def g_envelope(P, col, inner=CLEAR, w=1.8):
    P.rect(2.5, 5, 21.5, 19, fill=col, r=1.5)
    P.rect(2.5 + w, 5 + w, 21.5 - w, 19 - w, fill=inner, r=0.5)
    P.line([(3.5, 6.5), (12, 13), (20.5, 6.5)], col, w)


def g_padlock(P, body, shackle=None, hole=CLEAR, opened=False):
    shackle = shackle or body
    if opened:
        P.arc(15.5, 8.5, 4.2, 180, 360, shackle, 2.4)
        P.line([(19.7, 8.5), (19.7, 10)], shackle, 2.4)
    else:
        P.arc(12, 8.5, 4.7, 180, 360, shackle, 2.6)
        P.line([(7.3, 8.3), (7.3, 11)], shackle, 2.6, caps=False)
        P.line([(16.7, 8.3), (16.7, 11)], shackle, 2.6, caps=False)
    P.rect(4.5, 10.5, 19.5, 21.5, fill=body, r=2)
    P.ell(12, 15, 1.7, fill=hole)
    P.rect(11.2, 15, 12.8, 18.5, fill=hole)


def g_eye_shape(P, col, iris=WHITE, pupil=None):
    # almond: two circle arcs meeting at the corners
    pts = []
    for i in range(41):
        t = math.pi * i / 40
        pts.append((12 - 10.5 * math.cos(t), 12 - 6.8 * math.sin(t)))
    for i in range(41):
        t = math.pi * i / 40
        pts.append((12 + 10.5 * math.cos(t), 12 + 6.8 * math.sin(t)))
    P.poly(pts, fill=col)
    P.ell(12, 12, 4.6, fill=iris)
    P.ell(12, 12, 2.3, fill=pupil or col)


def g_folder(P, back, front):
    P.rect(2, 4.5, 10, 8, fill=back, r=1.2)
    P.rect(2, 6, 22, 19.5, fill=back, r=1.5)
    P.rect(2, 9, 22, 19.5, fill=front, r=1.5)


def g_info(P, col, mark):
    P.ell(12, 12, 10.5, fill=col)
    P.ell(12, 7.2, 1.6, fill=mark)
    P.rect(10.6, 10.2, 13.4, 18.2, fill=mark, r=0.8)


def g_info_outline(P, col):
    P.ell(12, 12, 10, outline=col, w=1.8)
    P.ell(12, 7.4, 1.5, fill=col)
    P.rect(10.8, 10.3, 13.2, 17.8, fill=col, r=0.7)


def g_exit(P, col):
    # door frame open on the right, with an arrow leaving through it
    P.line([(13, 5), (13, 3), (3, 3), (3, 21), (13, 21), (13, 19)], col, 2.2)
    P.line([(8, 12), (21, 12)], col, 2.2)
    P.line([(17, 8), (21, 12), (17, 16)], col, 2.2)


def g_document(P, paper, fold, lines=None, corner=5.5):
    P.poly([(4, 1.5), (20 - corner, 1.5), (20, 1.5 + corner), (20, 22.5), (4, 22.5)], fill=paper)
    P.poly([(20 - corner, 1.5), (20 - corner, 1.5 + corner), (20, 1.5 + corner)], fill=fold)
    if lines:
        for i, v in enumerate((10, 13.5, 17)):
            P.line([(7.5, v), (16.5 if i < 2 else 13, v)], lines, 1.4)


def g_printer(P, body, paper, detail):
    P.rect(6.5, 2, 17.5, 8.5, fill=paper, outline=body, w=1.4)
    P.rect(2, 8, 22, 17.5, fill=body, r=2)
    P.ell(18.5, 11, 1, fill=detail)
    P.rect(6.5, 14, 17.5, 22, fill=paper, outline=body, w=1.4)
    P.line([(9, 17), (15, 17)], body, 1.1, caps=False)
    P.line([(9, 19.5), (13.5, 19.5)], body, 1.1, caps=False)


def g_calendar(P, body, paper, mark):
    P.rect(2.5, 4, 21.5, 21.5, fill=body, r=2)
    P.rect(4.5, 9, 19.5, 19.5, fill=paper, r=0.6)
    P.line([(7.5, 2), (7.5, 5.5)], body, 2)
    P.line([(16.5, 2), (16.5, 5.5)], body, 2)
    for i in range(3):
        for j in range(2):
            P.rect(6.5 + i * 4.2, 11 + j * 4.2, 9 + i * 4.2, 13.5 + j * 4.2, fill=mark if (i, j) == (2, 1) else body)


def g_download(P, col):
    P.line([(12, 2.5), (12, 14.5)], col, 2.6)
    P.line([(7, 9.5), (12, 14.5), (17, 9.5)], col, 2.6)
    P.line([(3.5, 15), (3.5, 20.5), (20.5, 20.5), (20.5, 15)], col, 2.6)


def g_upload(P, col):
    P.line([(12, 15), (12, 3)], col, 2.6)
    P.line([(7, 8), (12, 3), (17, 8)], col, 2.6)
    P.line([(3.5, 15), (3.5, 20.5), (20.5, 20.5), (20.5, 15)], col, 2.6)


def g_tag(P, col, hole=CLEAR):
    P.poly([(3, 4.5), (3, 12), (12.5, 21.5), (21.5, 12.5), (12, 3), (4.5, 3)], fill=col)
    P.ell(7.8, 7.8, 1.9, fill=hole)


def g_monitor(P, frame, screen):
    P.rect(1.5, 3, 22.5, 17, fill=frame, r=1.5)
    P.rect(3, 4.5, 21, 15.5, fill=screen)
    P.poly([(10, 17), (14, 17), (15, 20.5), (9, 20.5)], fill=frame)
    P.rect(6.5, 20, 17.5, 21.5, fill=frame, r=0.7)


def g_cloud(P, col):
    P.ell(8, 14, 5, fill=col)
    P.ell(13.5, 10.5, 6.5, fill=col)
    P.ell(18, 14.5, 4.5, fill=col)
    P.rect(8, 13, 18, 19, fill=col)
    P.rect(3, 14, 22.5, 19, fill=col, r=4.5)


def g_warning(P, fill, mark):
    P.poly([(12, 2), (23, 21.5), (1, 21.5)], fill=fill)
    P.rect(10.8, 8, 13.2, 15.5, fill=mark, r=0.8)
    P.ell(12, 18.3, 1.4, fill=mark)


def g_forbid(P, col, bg=WHITE):
    """A 'not allowed' badge: ring with a slash, on a disc of the background colour."""
    P.ell(12, 12, 11, fill=bg)
    P.ell(12, 12, 8.6, outline=col, w=2.6)
    d = 8.6 * math.cos(math.pi / 4)
    P.line([(12 - d, 12 - d), (12 + d, 12 + d)], col, 2.6, caps=False)


def g_check_badge(P, col, mark=WHITE, ring=None):
    if ring:
        P.ell(12, 12, 11.5, fill=ring)
    P.ell(12, 12, 10, fill=col)
    g_check(P, mark, 2.6, ((7, 12.5), (10.6, 16), (17, 8.5)))


def g_key(P, col, hole=CLEAR):
    P.ell(7.5, 12, 5.5, fill=col)
    P.ell(7.5, 12, 2, fill=hole)
    P.rect(11, 10.8, 22, 13.2, fill=col)
    P.rect(17, 13, 19.2, 17, fill=col)
    P.rect(20, 13, 22, 16, fill=col)


def g_cursor(P, col, edge):
    pts = [(5, 2), (5, 19.5), (9.5, 15.5), (12.5, 22), (15.5, 20.5), (12.7, 14.3), (18.5, 14)]
    P.poly([(u - 0.9, v - 0.9) for u, v in pts], fill=edge)
    P.poly([(u + 0.9, v + 0.9) for u, v in pts], fill=edge)
    P.poly(pts, fill=col)


# ---------------------------------------------------------------------------
# Small icons


def save(canvas, out, name):
    canvas.save(os.path.join(out, name))
    print("%-40s %d x %d" % (name, canvas.w, canvas.h))


def icon(out, name, w, h, draw, grid_size=None):
    c = Canvas(w, h)
    size = grid_size or min(w, h)
    draw(c.pen((w - size) / 2.0, (h - size) / 2.0, size))
    save(c, out, name)


# The boxes, radio buttons and toggles are drawn in the forms' darker blue, the
# focus ring's, so that a ticked box and its ring read as one colour and the
# white marks on them stand out.
def checkbox(out, name, state):
    c = Canvas(23, 23)
    P = c.pen(0, 0, 23)
    if state == "off":
        P.rect(1, 1, 23, 23, fill=WHITE, outline=BORDER_GREY, w=1.3, r=2.5)
    elif state == "on":
        P.rect(1, 1, 23, 23, fill=TEXT_BLUE, r=2.5)
        g_check(P, WHITE, 2.8, ((6, 12.5), (10.3, 16.8), (18, 7.5)))
    else:  # pressed
        P.rect(1, 1, 23, 23, fill=(214, 236, 249), outline=TEXT_BLUE, w=1.8, r=2.5)
    save(c, out, name)


def radio(out, name, checked):
    c = Canvas(20, 20)
    P = c.pen(0, 0, 20)
    if checked:
        P.ell(12, 12, 10.8, fill=WHITE, outline=TEXT_BLUE, w=1.6)
        P.ell(12, 12, 5.4, fill=TEXT_BLUE)
    else:
        P.ell(12, 12, 10.8, fill=WHITE, outline=BORDER_GREY, w=1.3)
    save(c, out, name)


def switch_parts(out):
    # The switch widget scales these to its own size (61 x 31 in the forms) and
    # puts the "Oui"/"Non" caption in the free part, so the backgrounds stay plain.
    for name, fill, edge in (("btn_tous_lecteurs_bg_oui.png", TEXT_BLUE, TEXT_BLUE),
                             ("btn_tous_lecteurs_bg_non.png", (236, 239, 241), LIGHT_GREY)):
        c = Canvas(61, 31)
        c.draw.rounded_rectangle((0, 0, 61 * SS - 1, 31 * SS - 1), radius=15.5 * SS, fill=rgba(edge))
        c.draw.rounded_rectangle((SS, SS, 60 * SS - 1, 30 * SS - 1), radius=14.5 * SS, fill=rgba(fill))
        save(c, out, name)
    c = Canvas(27, 27)
    shadow = c.layer()
    shadow.draw.ellipse((1 * SS, 2 * SS, 26 * SS, 27 * SS), fill=(0, 0, 0, 255))
    c.compose(shadow, 0.18)
    c.draw.ellipse((1 * SS, 0.5 * SS, 26 * SS, 25.5 * SS), fill=rgba(LIGHT_GREY))
    c.draw.ellipse((1.8 * SS, 1.3 * SS, 25.2 * SS, 24.7 * SS), fill=rgba(WHITE))
    save(c, out, "btn_tous_lecteurs.png")


def private_marks(out):
    """The 42 x 16 'private contact' indicator: a small lock switch."""
    variants = (("private.png", BLUE, WHITE, BLUE, True),
                ("private-gray.png", (226, 230, 232), (150, 158, 162), LIGHT_GREY, False),
                ("cannot_be_private.png", (240, 241, 242), (160, 166, 170), (218, 222, 224), None))
    for name, fill, mark, edge, on in variants:
        c = Canvas(42, 16)
        d = c.draw
        d.rounded_rectangle((0.5 * SS, 0.5 * SS, 41.5 * SS, 15.5 * SS), radius=7.5 * SS, fill=rgba(edge))
        d.rounded_rectangle((1.5 * SS, 1.5 * SS, 40.5 * SS, 14.5 * SS), radius=6.5 * SS, fill=rgba(fill))
        if on is None:
            # a padlock struck through: this contact cannot be made private
            P = c.pen(13, 1.5, 13)
            g_padlock(P, mark, hole=fill)
            P.line([(1, 23), (23, 1)], fill, 5, caps=False)
            P.line([(2, 22), (22, 2)], mark, 2.2)
        else:
            lock_x = 6 if on else 23
            knob_x = 34 if on else 8
            g_padlock(c.pen(lock_x, 1.5, 13), mark, hole=fill, opened=not on)
            d.ellipse(((knob_x - 5.5) * SS, 2.5 * SS, (knob_x + 5.5) * SS, 13.5 * SS),
                      fill=rgba(WHITE if on else (170, 178, 182)))
        save(c, out, name)


def ack_marks(out):
    """Acknowledgement of receipt: an envelope with a check badge on its corner."""
    def envelope_checked(P, env, badge, du, dv, scale):
        g_envelope(P, env)
        g_check_badge(Pen(P.c, P.x + du * P.s, P.y + dv * P.s, P.s * scale), badge, WHITE, ring=WHITE)

    for name, env, badge in (("ack_on.png", BLUE, GREEN), ("ack_off.png", (170, 178, 182), (190, 196, 199))):
        c = Canvas(32, 24)
        envelope_checked(c.pen(3, 0, 24), env, badge, 12.5, 10.5, 0.52)
        save(c, out, name)
    c = Canvas(24, 21)
    envelope_checked(c.pen(-1.5, -0.5, 19), BLUE, GREEN, 11, 9.5, 0.55)
    R = c.pen(17.5, 13.5, 7)
    R.poly([(2, 6), (22, 6), (12, 18)], fill=rgba(TEXT_DARK))
    save(c, out, "ackMenu.png")


def sort_arrows(out):
    for name, up, col in (("arrow_sort_down.png", False, BLUE), ("arrow_sort_down_off.png", False, (185, 190, 193)),
                          ("arrow_sort_up.png", True, BLUE), ("arrow_sort_up_off.png", True, (185, 190, 193))):
        c = Canvas(18, 24)
        P = c.pen(-3, 0, 24)
        if up:
            P.line([(12, 20), (12, 5)], col, 2.4)
            P.line([(7, 10), (12, 5), (17, 10)], col, 2.4)
        else:
            P.line([(12, 4), (12, 19)], col, 2.4)
            P.line([(7, 14), (12, 19), (17, 14)], col, 2.4)
        save(c, out, name)
    for name, up in (("up_arrow.png", True), ("down_arrow.png", False)):
        c = Canvas(12, 12)
        P = c.pen(0, 0, 12)
        pts = [(5, 16.5), (19, 16.5), (12, 7.5)] if up else [(5, 7.5), (19, 7.5), (12, 16.5)]
        P.poly(pts, fill=rgba((120, 120, 120)))
        save(c, out, name)


def loader(out):
    # A ring with a tail that fades out: it reads as motion once the label turns it.
    c = Canvas(85, 85)
    P = c.pen(0, 0, 85, grid=85)
    P.ell(42.5, 42.5, 36, outline=rgba((225, 236, 244)), w=7)
    steps = 90
    for i in range(steps):
        a0 = -90 + 300.0 * i / steps
        alpha = int(255 * ((i + 1) / steps) ** 1.6)
        col = rgba(BLUE, max(alpha, 8))
        lay = c.layer()
        Pen(lay, 0, 0, 1).arc(42.5, 42.5, 36, a0, a0 + 300.0 / steps + 0.8, col, 7)
        c.compose(lay)
    a = math.radians(-90 + 300)
    P.ell(42.5 + 36 * math.cos(a), 42.5 + 36 * math.sin(a), 3.5, fill=rgba(BLUE))
    save(c, out, "loader.png")


def small_icons(out):
    blue = rgba(BLUE)
    grey = rgba((120, 128, 132))
    white = rgba(WHITE)
    icon(out, "Watermark_export_attention.png", 18, 18, lambda P: g_warning(P, rgba(ORANGE), white))
    icon(out, "authentification_icon_mail.png", 31, 23,
         lambda P: g_envelope(Pen(P.c, 0.5 - 2.5 * 30 / 19.0, (23 - 14 * 30 / 19.0) / 2 - 5 * 30 / 19.0, 30 / 19.0),
                             white, w=1.6))
    icon(out, "btn_droit_lecture_blanc.png", 18, 18, lambda P: (
        g_person(Pen(P.c, P.x - 2 * P.s, P.y + 1 * P.s, P.s * 0.9), white),
        P.line([(19, 4), (19, 12)], white, 2.4), P.line([(15, 8), (23, 8)], white, 2.4)))
    icon(out, "btn_supprimer.png", 18, 18, lambda P: g_trash(P, blue))
    icon(out, "btn_supprimer_gray.png", 20, 20, lambda P: g_trash(P, grey))
    icon(out, "btn_supprimer_contact.png", 24, 24, lambda P: (
        P.ell(12, 12, 9, fill=rgba((226, 230, 232))), g_cross(P, rgba((110, 118, 122)), 2, 8.3)))
    icon(out, "closeCross_white.png", 17, 17, lambda P: g_cross(P, white, 2.6, 4.5))
    icon(out, "combo_arrow.png", 8, 16, lambda P: P.line([(3, 9), (12, 17), (21, 9)], white, 4), 8)
    icon(out, "connexion_icon_reglages.png", 23, 23, lambda P: g_gear(P, rgba(TEXT_DARK)))
    icon(out, "envoi_icon_sucess.png", 70, 70, lambda P: (
        P.ell(12, 12, 11.5, fill=rgba(SUCCESS_GREEN)),
        g_check(P, white, 2.2, ((6.8, 12.4), (10.4, 16), (17.4, 8.6)))))
    icon(out, "eye.png", 24, 16, lambda P: g_eye_shape(Pen(P.c, 0, -4, 1), blue, white, blue), 24)
    icon(out, "filter.png", 24, 24, lambda P: g_funnel(P, white))
    icon(out, "folder.png", 20, 20, lambda P: g_folder(P, rgba((52, 130, 201)), rgba(LOGO_BLUE)))
    icon(out, "greenLock.png", 20, 20, lambda P: g_padlock(P, rgba(GREEN)))
    icon(out, "greenLockMini.png", 10, 12, lambda P: g_padlock(Pen(P.c, -1, 0, 0.5), rgba(GREEN)), 12)
    icon(out, "single_user.png", 24, 24, lambda P: g_person(P, rgba(LOGO_BLUE)))
    icon(out, "group_user.png", 24, 24, lambda P: g_group(P, rgba(LOGO_BLUE), rgba((150, 190, 230))))
    icon(out, "ico_deconnection.png", 17, 20, lambda P: g_exit(Pen(P.c, 0, 1.5, 17 / 24.0), white), 17)
    # The help icons in the blue of the focus ring and the help bubbles.
    icon(out, "icon_infos.png", 32, 32, lambda P: g_info_outline(P, rgba(TEXT_BLUE)))
    icon(out, "icon_infos_vorn.png", 24, 24, lambda P: g_info(P, rgba(TEXT_BLUE), white))
    icon(out, "icon_plus.png", 16, 16, lambda P: (P.rect(2, 2, 22, 22, outline=blue, w=1.8, r=3),
                                                 g_plus(P, blue, 2.2, 7)))
    icon(out, "icon_moins.png", 16, 16, lambda P: (P.rect(2, 2, 22, 22, outline=blue, w=1.8, r=3),
                                                  g_minus(P, blue, 2.2, 7)))
    icon(out, "loupe.png", 24, 24, lambda P: g_magnifier(Pen(P.c, 2, 2, 20 / 24.0), white))
    icon(out, "sort.png", 24, 24, lambda P: g_sort(P, white))
    icon(out, "precedent.png", 16, 16, lambda P: g_chevron(P, blue, "left", 3))
    icon(out, "precedent blanc.png", 16, 16, lambda P: g_chevron(P, white, "left", 3))
    icon(out, "suivant.png", 16, 16, lambda P: g_chevron(P, blue, "right", 3))
    icon(out, "suivant blanc.png", 16, 16, lambda P: g_chevron(P, white, "right", 3))
    icon(out, "tutoriel_icon_checkx3.png", 29, 29, lambda P: g_check_badge(P, rgba(BRIGHT_BLUE)))
    c = Canvas(7, 13)
    c.pen(0, 0, 24).line([(1.5, 2), (5.3, 6.5), (1.5, 11)], white, 1.9)
    save(c, out, "tutoriel_icon_listex3.png")
    icon(out, "options_icon_motscles.png", 44, 44, lambda P: g_tag(Pen(P.c, 2, 2, 40 / 24.0), rgba(LOGO_BLUE)))


def clip(layer, P, pts):
    """Keeps only the part of a layer inside a polygon given in P's grid units."""
    mask = Image.new("L", layer.img.size, 0)
    ImageDraw.Draw(mask).polygon([P.p(u, v) for u, v in pts], fill=255)
    layer.img.putalpha(ImageChops.multiply(layer.img.getchannel("A"), mask))


# ---------------------------------------------------------------------------
# Option tiles: 94 x 94 pictures on the light grey tiles of the options step.

def option_icons(out):
    blue = rgba(LOGO_BLUE)
    dark = rgba((88, 96, 100))
    red = rgba(RED)
    tile = rgba((240, 240, 240))

    def tile_icon(name, body, badge=None, size=94):
        c = Canvas(size, size)
        body(c.pen(size * 0.09, size * 0.09, size * 0.82))
        if badge:
            b = size * 0.40
            badge(c.pen(size - b - size * 0.02, size - b - size * 0.02, b))
        save(c, out, name)

    def period(P):
        g_calendar(P, blue, WHITE, rgba(BLUE))

    def clock_badge(P):
        P.ell(12, 12, 11, fill=tile)
        P.ell(12, 12, 8.8, fill=dark)
        P.line([(12, 7), (12, 12), (15.5, 14)], WHITE, 1.9)

    tile_icon("options_icon_periode.png", period, clock_badge)
    tile_icon("options_icon_impression.png", lambda P: g_printer(P, blue, WHITE, WHITE),
              lambda P: g_forbid(P, red, tile))
    tile_icon("options_icon_telechargement.png", lambda P: g_download(P, blue),
              lambda P: g_forbid(P, red, tile))

    def watermark(P):
        sheet = [(4, 1.5), (14.5, 1.5), (20, 7), (20, 22.5), (4, 22.5)]
        g_document(P, blue, rgba((52, 130, 201)))
        lay = P.c.layer()
        Q = Pen(lay, P.x, P.y, P.s)
        for k in range(-4, 8):
            o = k * 4.0
            Q.line([(0, 10 + o), (24, -14 + o)], rgba(WHITE), 1.5, caps=False)
        clip(lay, P, sheet)
        P.c.compose(lay, 0.45)
        P.c.text(P.x + 12 * P.s, P.y + 14 * P.s, "V", "Bold", 9 * P.s, WHITE)

    c = Canvas(90, 90)
    watermark(c.pen(6, 4, 80))
    save(c, out, "options_icon_filigrane.png")

    def mentions(P):
        g_document(P, WHITE, rgba((210, 220, 228)))
        # outline of the sheet
        P.line([(4, 1.5), (14.5, 1.5), (20, 7), (20, 22.5), (4, 22.5), (4, 1.5)], blue, 1.2)
        P.line([(14.5, 1.5), (14.5, 7), (20, 7)], blue, 1.0)
        for v in (10, 12.6):
            P.line([(7, v), (17, v)], rgba((185, 196, 204)), 1.2)
        # the printed mention, in the foot of the page
        P.rect(6.3, 16.2, 17.7, 20.2, fill=blue, r=0.8)
        P.text(12, 18.1, "ABC", "Bold", 3.2, WHITE)

    tile_icon("options_icon_mentions.png", mentions, lambda P: g_printer(P, dark, WHITE, WHITE))

    def capture(P):
        g_monitor(P, blue, WHITE)
        lay = P.c.layer()
        Q = Pen(lay, P.x, P.y, P.s)
        for k in range(-2, 6):
            u0 = 3 + k * 3.2
            Q.line([(u0, 15.5), (u0 + 11, 4.5)], rgba(BLUE), 1.1, caps=False)
        clip(lay, P, [(3, 4.5), (21, 4.5), (21, 15.5), (3, 15.5)])
        P.c.compose(lay, 0.45)

    def camera_forbid(P):
        P.ell(12, 12, 11, fill=tile)
        P.rect(5, 8.5, 19, 17.5, fill=dark, r=1.5)
        P.rect(9, 6.5, 15, 9, fill=dark, r=0.8)
        P.ell(12, 13, 3, fill=tile)
        P.line([(4, 20), (20, 4)], tile, 3.6, caps=False)
        P.line([(4.5, 19.5), (19.5, 4.5)], red, 2)

    tile_icon("options_icon_capture.png", capture, camera_forbid)


# ---------------------------------------------------------------------------
# Logos


def mark(P, col, inner=WHITE):
    """The VornFiles mark: a sheet with its corner folded and a V cut into it."""
    P.poly([(3, 1), (16, 1), (21, 6), (21, 23), (3, 23)], fill=col)
    P.poly([(16, 1), (16, 6), (21, 6)], fill=rgba(tuple(int(v * 0.78) for v in col[:3])))
    P.line([(7.2, 9), (12, 18), (16.8, 9)], inner, 2.8)


def wordmark(c, x, y, second, px, first_col, second_col, gap=1, centred=False):
    """'Vorn' in bold and the second word in semibold, one line on its middle y."""
    w1 = c.text_width("Vorn", "Bold", px)
    if centred:
        x = (c.w - (w1 + gap + c.text_width(second, "Semibold", px))) / 2.0
    c.text(x, y, "Vorn", "Bold", px, first_col, anchor="lm")
    c.text(x + w1 + gap, y, second, "Semibold", px, second_col, anchor="lm")


def logos(out):
    # header logo, 220 x 66 on the dark header: mark and word "VornFiles"
    c = Canvas(220, 66)
    mark(c.pen(2, 10, 46), rgba(LOGO_BLUE))
    wordmark(c, 56, 33, "Files", 34, WHITE, LOGO_BLUE, gap=2)
    save(c, out, "vornFilesLogo.png")

    # the green (and upright) variant shown once an account is confirmed
    c = Canvas(106, 108)
    mark(c.pen(25, 4, 56), rgba(GREEN))
    wordmark(c, 0, 86, "Files", 20, TEXT_DARK, GREEN, centred=True)
    save(c, out, "vertlogo.png")

    # VornPass: the identity service, a shield with a key hole
    c = Canvas(92, 108)
    P = c.pen(21, 4, 50)
    P.poly([(12, 1), (21.5, 4.5), (21.5, 11), (19.5, 17), (12, 23), (4.5, 17), (2.5, 11), (2.5, 4.5)],
           fill=rgba(BLUE))
    P.ell(12, 9.5, 3, fill=rgba(WHITE))
    P.poly([(10.6, 10.5), (13.4, 10.5), (14.4, 17), (9.6, 17)], fill=rgba(WHITE))
    wordmark(c, 0, 86, "Pass", 18, TEXT_DARK, BLUE, centred=True)
    save(c, out, "vornpass.png")


# ---------------------------------------------------------------------------
# Backgrounds and illustrations


def soft_circles(c, circles, col, opacity):
    lay = c.layer()
    for x, y, r in circles:
        lay.draw.ellipse(((x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS), fill=rgba(col))
    c.compose(lay, opacity)


def backgrounds(out):
    # band behind the logo of the e-mail validation screens (stretched to 790 x 244)
    c = Canvas(790, 244)
    c.gradient((250, 252, 254), (229, 240, 249))
    soft_circles(c, [(70, 40, 120), (760, 230, 150), (640, -20, 90)], WHITE, 0.55)
    soft_circles(c, [(150, 260, 110), (700, 60, 60)], (208, 228, 245), 0.45)
    lay = c.layer()
    for i in range(34):
        x = 20 + i * 23
        for j in range(10):
            y = 14 + j * 23
            lay.draw.ellipse(((x - 1) * SS, (y - 1) * SS, (x + 1) * SS, (y + 1) * SS), fill=rgba(BLUE))
    c.compose(lay, 0.07)
    save(c, out, "authentification_fond.png")

    # left panel of the first-run tutorial: light, with faint padlocks and keys
    c = Canvas(513, 475)
    c.gradient((255, 255, 255), (238, 245, 251))
    lay = c.layer()
    for j in range(6):
        for i in range(8):
            x = 18 + i * 66 + (33 if j % 2 else 0)
            y = 14 + j * 82
            P = lay.pen(x, y, 26)
            if (i + j) % 2:
                g_padlock(P, rgba(BLUE))
            else:
                g_key(P, rgba(BLUE))
    c.compose(lay, 0.05)
    lay = c.layer()
    lay.draw.ellipse((-120 * SS, 380 * SS, 640 * SS, 760 * SS), fill=rgba((223, 237, 248)))
    c.compose(lay, 0.8)
    save(c, out, "tutoriel_fond_chiffrement.png")


def disc(c, cx, cy, r, col):
    c.draw.ellipse(((cx - r) * SS, (cy - r) * SS, (cx + r) * SS, (cy + r) * SS), fill=rgba(col))


def tutorial_pictures(out):
    # both sit on the bright blue column of the tutorial
    c = Canvas(156, 156)
    disc(c, 78, 78, 77, WHITE)
    disc(c, 78, 78, 70, (232, 244, 252))
    g_printer(c.pen(30, 34, 62), rgba(BRIGHT_BLUE), rgba(WHITE), rgba(WHITE))
    P = c.pen(80, 72, 44)
    P.ell(12, 12, 12, fill=rgba(WHITE))
    P.ell(12, 12, 10.5, fill=rgba(DARK))
    g_padlock(Pen(c, P.x + 5.5 * P.s, P.y + 5 * P.s, P.s * 13 / 24.0), rgba(WHITE), hole=rgba(DARK))
    save(c, out, "tutoriel_illu_impression.png")

    c = Canvas(156, 156)
    disc(c, 78, 78, 77, WHITE)
    disc(c, 78, 78, 70, (232, 244, 252))
    g_document(c.pen(24, 38, 56), rgba(BRIGHT_BLUE), rgba((20, 120, 180)), rgba(WHITE))
    # the context menu a right click opens, with the secure transfer entry lit
    P = c.pen(70, 58, 60, grid=60)
    P.rect(0, 0, 56, 44, fill=rgba(WHITE), outline=rgba((200, 208, 212)), w=1)
    for k in range(3):
        y = 8 + k * 14
        if k == 1:
            P.rect(1, y - 6, 55, y + 6, fill=rgba(BRIGHT_BLUE))
            g_padlock(Pen(c, P.x + 4, P.y + y - 5, 10 / 24.0), rgba(WHITE), hole=rgba(BRIGHT_BLUE))
            P.line([(17, y), (46, y)], rgba(WHITE), 2.2)
        else:
            P.line([(17, y), (40, y)], rgba((175, 185, 190)), 2.2)
    g_cursor(c.pen(64, 50, 22), rgba(DARK), rgba(WHITE))
    save(c, out, "transfer_circle.png")


# Slideshow of the sending screens. Each picture fills the screen behind the
# progress (the printer's 790 x 534, the transfer's 790 x 586 whose top 52 px lie
# under the step bar); the illustration keeps to the top, the caption to the
# bottom, the middle stays free for the progress texts (the stage named over the
# bar reaches under the right of a scene drawn any lower).

# (French, English, Spanish caption, scene)
SLIDES_PRINT = [
    ("Votre document est chiffré sur cet ordinateur", "Your document is encrypted on this computer",
     "Su documento se cifra en este ordenador", "encrypt"),
    ("Seules des données chiffrées quittent votre poste", "Only encrypted data leaves your computer",
     "Solo salen de su equipo datos cifrados", "upload"),
    ("Vos destinataires le consultent en ligne, en lecture seule",
     "Your recipients read it online, read-only", "Sus destinatarios lo consultan en línea, en solo lectura",
     "read"),
    ("Vous gardez la main : période, impression, téléchargement",
     "You stay in control: period, printing, downloading", "Usted decide: período, impresión, descarga",
     "control"),
]
SLIDES_TRANSFER = [
    ("Votre fichier est chiffré sur cet ordinateur", "Your file is encrypted on this computer",
     "Su archivo se cifra en este ordenador", "encrypt"),
    ("Il est envoyé en morceaux chiffrés et signés", "It is sent in encrypted, signed chunks",
     "Se envía en fragmentos cifrados y firmados", "chunks"),
    ("Le destinataire s'authentifie pour le télécharger", "The recipient signs in to download it",
     "El destinatario se identifica para descargarlo", "auth"),
    ("Il récupère le fichier d'origine, dans son format", "They get the original file, in its own format",
     "Recibe el archivo original, en su propio formato", "original"),
]
# The file name's ending for each caption's language.
SLIDE_LANGUAGES = ("", "_EN", "_ES")


def slide_scene(c, kind, cx, cy):
    """Draws one scene, about 420 x 150, centred on (cx, cy)."""
    white = rgba(WHITE)
    accent = rgba(BLUE)
    soft = rgba((170, 205, 235))

    def badge_disc(x, y, r, col=WHITE):
        disc(c, x, y, r, col)

    def arrow(x0, x1, y):
        P = c.pen(0, 0, 24, grid=24)
        P.line([(x0, y), (x1, y)], soft, 4)
        P.line([(x1 - 12, y - 12), (x1, y), (x1 - 12, y + 12)], soft, 4)

    if kind == "encrypt":
        g_document(c.pen(cx - 190, cy - 60, 120), white, rgba((205, 222, 238)), rgba((150, 175, 200)))
        arrow(cx - 50, cx + 40, cy)
        g_document(c.pen(cx + 70, cy - 60, 120), white, rgba((205, 222, 238)), rgba((150, 175, 200)))
        badge_disc(cx + 160, cy + 38, 34, WHITE)
        badge_disc(cx + 160, cy + 38, 29, BLUE)
        g_padlock(c.pen(cx + 143, cy + 20, 34), white, hole=accent)
    elif kind == "upload":
        g_document(c.pen(cx - 200, cy - 50, 100), white, rgba((205, 222, 238)), rgba((150, 175, 200)))
        badge_disc(cx - 120, cy + 30, 26, BLUE)
        g_padlock(c.pen(cx - 133, cy + 16, 26), white, hole=accent)
        for k in range(4):
            x = cx - 50 + k * 30
            c.draw.rounded_rectangle(((x - 9) * SS, (cy - 9 - (k % 2) * 8) * SS, (x + 9) * SS,
                                      (cy + 9 - (k % 2) * 8) * SS), radius=3 * SS, fill=soft)
        g_cloud(c.pen(cx + 80, cy - 80, 150), white)
        g_upload(c.pen(cx + 131, cy - 30, 48), accent)
    elif kind == "read":
        g_cloud(c.pen(cx - 215, cy - 80, 130), white)
        arrow(cx - 70, cx - 10, cy)
        g_monitor(c.pen(cx + 5, cy - 85, 170), white, rgba((226, 238, 248)))
        g_document(c.pen(cx + 62, cy - 58, 56), white, rgba((205, 222, 238)), rgba((150, 175, 200)))
        g_eye_shape(c.pen(cx + 112, cy - 20, 44), accent, white, accent)
    elif kind == "control":
        for k, draw in enumerate((lambda P: g_calendar(P, accent, WHITE, rgba(BLUE)),
                                  lambda P: g_printer(P, accent, WHITE, WHITE),
                                  lambda P: g_download(P, accent))):
            x = cx + (k - 1) * 140
            badge_disc(x, cy, 58, WHITE)
            draw(c.pen(x - 34, cy - 34, 68))
    elif kind == "chunks":
        g_document(c.pen(cx - 210, cy - 55, 110), white, rgba((205, 222, 238)), rgba((150, 175, 200)))
        for k in range(3):
            x = cx - 50 + k * 70
            c.draw.rounded_rectangle(((x - 25) * SS, (cy - 25) * SS, (x + 25) * SS, (cy + 25) * SS),
                                     radius=6 * SS, fill=rgba(WHITE))
            g_padlock(c.pen(x - 14, cy - 16, 28), accent)
            g_check_badge(c.pen(x + 10, cy + 10, 22), rgba(GREEN), WHITE, ring=WHITE)
        g_cloud(c.pen(cx + 150, cy - 50, 90), white)
    elif kind == "auth":
        badge_disc(cx - 120, cy, 70, WHITE)
        g_person(c.pen(cx - 162, cy - 44, 84), accent)
        g_key(c.pen(cx - 10, cy - 30, 60), white)
        badge_disc(cx + 140, cy, 70, WHITE)
        g_padlock(c.pen(cx + 99, cy - 44, 84), accent, opened=True)
    elif kind == "original":
        g_cloud(c.pen(cx - 215, cy - 70, 120), white)
        g_download(c.pen(cx - 30, cy - 30, 60), soft)
        g_document(c.pen(cx + 60, cy - 70, 140), white, rgba((205, 222, 238)), rgba((150, 175, 200)))
        g_check_badge(c.pen(cx + 150, cy + 14, 56), rgba(GREEN), WHITE, ring=WHITE)


def slide(out, name, w, h, top, caption, kind, number):
    c = Canvas(w, h)
    c.gradient((18, 84, 133), (31, 36, 42))
    soft_circles(c, [(w * 0.85, top + 40, 220), (w * 0.1, h - 30, 180)], WHITE, 0.04)
    area = h - top
    slide_scene(c, kind, w / 2.0, top + area * 0.17)
    c.text(w / 2.0, top + area * 0.86, caption, "Semibold", 21, WHITE)
    # position marks: which of the four pictures this is
    for k in range(4):
        x = w / 2.0 - 27 + k * 18
        y = top + area * 0.94
        r = 4
        c.draw.ellipse(((x - r) * SS, (y - r) * SS, (x + r) * SS, (y + r) * SS),
                       fill=rgba(WHITE) if k == number else rgba((110, 130, 150)))
    save(c, out, name)


def slides(out):
    for name, rows, height, top in (("Envoi_vornfiles", SLIDES_PRINT, 534, 0),
                                    ("Envoi_vornfilesTRANFERT", SLIDES_TRANSFER, 586, 52)):
        for i, row in enumerate(rows):
            for suffix, caption in zip(SLIDE_LANGUAGES, row[:3]):
                slide(out, "%s_%02d%s.png" % (name, i + 1, suffix), 790, height, top, caption, row[3], i)


def editor_buttons(out):
    """The option editors' toggle buttons: text style and the nine anchors of a page."""
    states = {
        "off": (WHITE, BORDER_GREY, (96, 104, 108)),
        "on": (TEXT_BLUE, TEXT_BLUE, WHITE),
        "dis": ((242, 242, 242), (222, 226, 228), (196, 202, 205)),
    }
    styles = (("font_bold", "Bold", False), ("font_italic", "Italic", False), ("font_souligne", "Regular", True))
    letters = {"font_bold": "B", "font_italic": "I", "font_souligne": "U"}
    for name, face, underline in styles:
        for state, (bg, border, fg) in states.items():
            c = Canvas(26, 29)
            P = c.pen(0, 0, 24)  # one unit a pixel
            P.rect(0.5, 0.5, 25.5, 28.5, fill=rgba(bg), r=3, outline=rgba(border), w=1)
            c.text(13, 13.5, letters[name], face, 15, rgba(fg))
            if underline:
                P.line([(8.5, 22), (17.5, 22)], rgba(fg), 1.4, caps=False)
            save(c, out, "%s_%s.png" % (name, state))
    anchors = {"topleft": (0, 0), "topcenter": (1, 0), "topright": (2, 0),
               "centerleft": (0, 1), "centercenter": (1, 1), "centerright": (2, 1),
               "downleft": (0, 2), "downcenter": (1, 2), "downright": (2, 2)}
    for name, (col, row) in anchors.items():
        for state, (bg, border, fg) in states.items():
            c = Canvas(26, 29)
            P = c.pen(0, 0, 24)  # one unit a pixel
            P.rect(0.5, 0.5, 25.5, 28.5, fill=rgba(bg), r=3, outline=rgba(border), w=1)
            # The page and the anchor's mark on it.
            P.rect(6.5, 5.5, 19.5, 23.5, outline=rgba(fg), w=1)
            cx, cy = 9.5 + col * 3.5, 8.5 + row * 6
            P.rect(cx - 1.6, cy - 1.6, cx + 1.6, cy + 1.6, fill=rgba(fg))
            save(c, out, "btn_position_%s_%s.png" % (name, state))


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "images")
    os.makedirs(out, exist_ok=True)
    for state, name in (("off", "proxy_checkbox-.png"), ("on", "proxy_checkbox-checked.png"),
                        ("pressed", "proxy_checkbox-vorn.png")):
        checkbox(out, name, state)
    radio(out, "proxy_checkbox-circle-.png", False)
    radio(out, "proxy_checkbox-circle-checked.png", True)
    switch_parts(out)
    private_marks(out)
    ack_marks(out)
    sort_arrows(out)
    loader(out)
    small_icons(out)
    editor_buttons(out)
    option_icons(out)
    logos(out)
    backgrounds(out)
    tutorial_pictures(out)
    slides(out)


if __name__ == "__main__":
    main()
