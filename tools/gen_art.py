#!/usr/bin/env python3
"""Draws the game's sprite sheets: flat vector shapes with dark outlines, 64 pixels per world unit.

Writes <out>/<sheet>.png and <out>/<sheet>.json (the sprite-sheet description the engine reads,
see engine/render/SpriteSheet.h). Standard library only: shapes are signed distance functions
rasterised with one pixel of anti-aliasing, PNGs are written with zlib. Deterministic: the same
script gives the same files, so the committed output only changes when the art does.

    python3 tools/gen_art.py [--out assets/sprites] [--only runner,ui]
"""

import argparse
import json
import math
import os
import random
import struct
import sys
import zlib
from array import array

PPU = 64  # pixels per world unit, every sheet
PAD = 2   # transparent pixels between frames, so linear filtering never bleeds a neighbour in

# ----------------------------------------------------------------------------------------------
# PNG


def write_png(path, width, height, rgba):
    """rgba: bytes of width*height*4, rows from the top."""
    raw = bytearray()
    stride = width * 4
    for y in range(height):
        raw.append(0)
        raw += rgba[y * stride:(y + 1) * stride]

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b"")
    tmp = path + ".part"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


# ----------------------------------------------------------------------------------------------
# Colours: tuples of floats 0..1, alpha last.


def rgb(hex_code, a=1.0):
    v = int(hex_code.lstrip("#"), 16)
    return ((v >> 16 & 255) / 255.0, (v >> 8 & 255) / 255.0, (v & 255) / 255.0, a)


def mix(c0, c1, t):
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def shade(c, k):
    """k < 1 darkens, k > 1 lightens towards white."""
    if k <= 1:
        return (c[0] * k, c[1] * k, c[2] * k, c[3])
    t = k - 1
    return (c[0] + (1 - c[0]) * t, c[1] + (1 - c[1]) * t, c[2] + (1 - c[2]) * t, c[3])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


OUTLINE = rgb("#231a33")
WHITE = rgb("#ffffff")

# ----------------------------------------------------------------------------------------------
# Shapes: sdf(x, y) is the signed distance in pixels (negative inside); bbox is (x0, y0, x1, y1).


class Shape:
    def sdf(self, x, y):
        raise NotImplementedError

    def bbox(self):
        raise NotImplementedError


class Circle(Shape):
    def __init__(self, cx, cy, r):
        self.cx, self.cy, self.r = cx, cy, r

    def sdf(self, x, y):
        return math.hypot(x - self.cx, y - self.cy) - self.r

    def bbox(self):
        return (self.cx - self.r, self.cy - self.r, self.cx + self.r, self.cy + self.r)


class Ellipse(Shape):
    def __init__(self, cx, cy, rx, ry, angle=0.0):
        self.cx, self.cy, self.rx, self.ry = cx, cy, max(rx, 0.01), max(ry, 0.01)
        self.c, self.s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def sdf(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        lx, ly = dx * self.c + dy * self.s, -dx * self.s + dy * self.c
        k0 = math.hypot(lx / self.rx, ly / self.ry)
        k1 = math.hypot(lx / (self.rx * self.rx), ly / (self.ry * self.ry))
        if k1 == 0:
            return -min(self.rx, self.ry)
        return k0 * (k0 - 1.0) / k1

    def bbox(self):
        r = max(self.rx, self.ry)
        return (self.cx - r, self.cy - r, self.cx + r, self.cy + r)


class Box(Shape):
    """Rectangle of half sizes hw, hh about (cx, cy), corner radius r, turned by angle degrees."""

    def __init__(self, cx, cy, hw, hh, r=0.0, angle=0.0):
        self.cx, self.cy, self.hw, self.hh = cx, cy, hw, hh
        self.r = min(r, hw, hh)
        self.c, self.s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def sdf(self, x, y):
        dx, dy = x - self.cx, y - self.cy
        lx, ly = abs(dx * self.c + dy * self.s), abs(-dx * self.s + dy * self.c)
        qx, qy = lx - self.hw + self.r, ly - self.hh + self.r
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - self.r

    def bbox(self):
        e = math.hypot(self.hw, self.hh)
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)


def rect(x0, y0, x1, y1, r=0.0):
    return Box((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r)


class Capsule(Shape):
    """A segment with radius ra at a and rb at b (limbs, blades, tails)."""

    def __init__(self, ax, ay, bx, by, ra, rb=None):
        self.ax, self.ay, self.bx, self.by = ax, ay, bx, by
        self.ra, self.rb = ra, ra if rb is None else rb
        self.dx, self.dy = bx - ax, by - ay
        self.len2 = self.dx * self.dx + self.dy * self.dy or 1e-9

    def sdf(self, x, y):
        px, py = x - self.ax, y - self.ay
        h = min(max((px * self.dx + py * self.dy) / self.len2, 0.0), 1.0)
        return math.hypot(px - self.dx * h, py - self.dy * h) - (self.ra + (self.rb - self.ra) * h)

    def bbox(self):
        r = max(self.ra, self.rb)
        return (min(self.ax, self.bx) - r, min(self.ay, self.by) - r, max(self.ax, self.bx) + r, max(self.ay, self.by) + r)


class Poly(Shape):
    def __init__(self, points):
        self.p = [(float(x), float(y)) for x, y in points]

    def sdf(self, x, y):
        p = self.p
        n = len(p)
        d = float("inf")
        inside = False
        j = n - 1
        for i in range(n):
            xi, yi = p[i]
            xj, yj = p[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            el = ex * ex + ey * ey or 1e-9
            h = min(max((wx * ex + wy * ey) / el, 0.0), 1.0)
            bx, by = wx - ex * h, wy - ey * h
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            if (yi > y) != (yj > y) and x < xi + (y - yi) * ex / (ey or 1e-9):
                inside = not inside
            j = i
        d = math.sqrt(d)
        return -d if inside else d

    def bbox(self):
        xs = [q[0] for q in self.p]
        ys = [q[1] for q in self.p]
        return (min(xs), min(ys), max(xs), max(ys))


class Ring(Shape):
    def __init__(self, cx, cy, r, thickness):
        self.cx, self.cy, self.r, self.t = cx, cy, r, thickness / 2

    def sdf(self, x, y):
        return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.t

    def bbox(self):
        e = self.r + self.t
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)


class Arc(Shape):
    """Part of a ring from angle a0 to a1 (degrees, clockwise on screen from +x), round ends."""

    def __init__(self, cx, cy, r, thickness, a0, a1):
        self.cx, self.cy, self.r, self.t = cx, cy, r, thickness / 2
        self.a0, self.a1 = math.radians(a0), math.radians(a1)
        self.ends = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (self.a0, self.a1)]

    def sdf(self, x, y):
        a = math.atan2(y - self.cy, x - self.cx)
        while a < self.a0:
            a += 2 * math.pi
        if a <= self.a1:
            return abs(math.hypot(x - self.cx, y - self.cy) - self.r) - self.t
        return min(math.hypot(x - ex, y - ey) for ex, ey in self.ends) - self.t

    def bbox(self):
        e = self.r + self.t
        return (self.cx - e, self.cy - e, self.cx + e, self.cy + e)


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = shapes

    def sdf(self, x, y):
        return min(s.sdf(x, y) for s in self.shapes)

    def bbox(self):
        b = [s.bbox() for s in self.shapes]
        return (min(q[0] for q in b), min(q[1] for q in b), max(q[2] for q in b), max(q[3] for q in b))


class Cut(Shape):
    """`shape` with `hole` taken out."""

    def __init__(self, shape, hole):
        self.shape, self.hole = shape, hole

    def sdf(self, x, y):
        return max(self.shape.sdf(x, y), -self.hole.sdf(x, y))

    def bbox(self):
        return self.shape.bbox()


class Clip(Shape):
    """Where both shapes are (a stripe on a body, a shadow inside a part)."""

    def __init__(self, shape, mask):
        self.shape, self.mask = shape, mask

    def sdf(self, x, y):
        return max(self.shape.sdf(x, y), self.mask.sdf(x, y))

    def bbox(self):
        a, b = self.shape.bbox(), self.mask.bbox()
        return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


# ----------------------------------------------------------------------------------------------
# Fills: a colour, or a function of the pixel centre giving one.


def linear(x0, y0, x1, y1, c0, c1):
    dx, dy = x1 - x0, y1 - y0
    l2 = dx * dx + dy * dy or 1e-9

    def f(x, y):
        t = min(max(((x - x0) * dx + (y - y0) * dy) / l2, 0.0), 1.0)
        return mix(c0, c1, t)

    return f


def radial(cx, cy, r, c0, c1, power=1.0):
    def f(x, y):
        t = min(math.hypot(x - cx, y - cy) / r, 1.0) ** power
        return mix(c0, c1, t)

    return f


# ----------------------------------------------------------------------------------------------
# Canvas: premultiplied float RGBA.


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = array("d", bytes(8 * w * h * 4))

    def fill(self, shape, colour, grow=0.0, alpha=1.0, soft=0.0):
        """Composites `shape` (expanded by `grow` pixels) over the canvas. `soft` widens the edge."""
        edge = 0.5 + soft
        x0, y0, x1, y1 = shape.bbox()
        ix0 = max(int(math.floor(x0 - grow - edge)), 0)
        iy0 = max(int(math.floor(y0 - grow - edge)), 0)
        ix1 = min(int(math.ceil(x1 + grow + edge)) + 1, self.w)
        iy1 = min(int(math.ceil(y1 + grow + edge)) + 1, self.h)
        sdf = shape.sdf
        px = self.px
        flat = not callable(colour)
        if flat:
            cr, cg, cb, ca = colour
        inv = 1.0 / (2 * edge)
        for y in range(iy0, iy1):
            fy = y + 0.5
            row = y * self.w
            for x in range(ix0, ix1):
                d = sdf(x + 0.5, fy) - grow
                if d >= edge:
                    continue
                cov = 1.0 if d <= -edge else (edge - d) * inv
                if not flat:
                    cr, cg, cb, ca = colour(x + 0.5, fy)
                a = ca * cov * alpha
                if a <= 0:
                    continue
                i = (row + x) * 4
                k = 1.0 - a
                px[i] = cr * a + px[i] * k
                px[i + 1] = cg * a + px[i + 1] * k
                px[i + 2] = cb * a + px[i + 2] * k
                px[i + 3] = a + px[i + 3] * k

    def draw(self, shape, colour, outline=OUTLINE, width=2.0, alpha=1.0):
        """Filled shape with an outline of `width` pixels around it (no outline when width is 0)."""
        if width > 0 and outline is not None:
            self.fill(shape, outline, grow=width, alpha=alpha)
        self.fill(shape, colour, alpha=alpha)

    def glow(self, cx, cy, r, colour, strength=1.0):
        """A soft round light fading to nothing at r."""
        def f(x, y):
            t = max(0.0, 1.0 - math.hypot(x - cx, y - cy) / r)
            return with_alpha(colour, colour[3] * t * t)

        self.fill(Circle(cx, cy, r), f, alpha=strength)

    def blit(self, other, ox, oy, mirror=False):
        """Copies `other` into this canvas at (ox, oy), replacing what is there."""
        for y in range(other.h):
            src = y * other.w * 4
            dst = ((oy + y) * self.w + ox) * 4
            if not mirror:
                self.px[dst:dst + other.w * 4] = other.px[src:src + other.w * 4]
            else:
                for x in range(other.w):
                    s = src + (other.w - 1 - x) * 4
                    d = dst + x * 4
                    self.px[d:d + 4] = other.px[s:s + 4]

    def extrude(self, x0, y0, w, h):
        """Repeats the edge pixels of the frame at (x0, y0) one pixel outwards, so that linear
        filtering at its edges blends with its own colours instead of the transparent gap (tiles
        and stretched panels placed side by side then show no seam)."""
        px, W = self.px, self.w
        def copy(sx, sy, dx, dy):
            s, d = (sy * W + sx) * 4, (dy * W + dx) * 4
            px[d:d + 4] = px[s:s + 4]
        for y in range(y0, y0 + h):
            copy(x0, y, x0 - 1, y)
            copy(x0 + w - 1, y, x0 + w, y)
        for x in range(x0 - 1, x0 + w + 1):
            copy(x, y0, x, y0 - 1)
            copy(x, y0 + h - 1, x, y0 + h)

    def to_bytes(self):
        out = bytearray(self.w * self.h * 4)
        px = self.px
        for i in range(0, len(px), 4):
            a = px[i + 3]
            if a <= 0.0:
                continue
            a = min(a, 1.0)
            out[i] = min(255, int(px[i] / a * 255 + 0.5))
            out[i + 1] = min(255, int(px[i + 1] / a * 255 + 0.5))
            out[i + 2] = min(255, int(px[i + 2] / a * 255 + 0.5))
            out[i + 3] = int(a * 255 + 0.5)
        return out


# ----------------------------------------------------------------------------------------------
# Sheets: frames drawn one by one, packed in rows, written with their description.


class Sheet:
    def __init__(self, name, pivot=(0.5, 0.5), max_width=1024, atlas_tags=None):
        self.name, self.pivot, self.max_width = name, pivot, max_width
        self.frames = []  # (name, canvas, pivot or None, border or None)
        # Given (a list of (tag, first, last, milliseconds a frame)), the sheet is written as an
        # art tool's atlas instead: frames trimmed to their pixels, the tall ones turned.
        self.atlas_tags = atlas_tags

    def add(self, name, canvas, pivot=None, border=None):
        self.frames.append((name, canvas, pivot, border))

    def write(self, out_dir):
        if self.atlas_tags is not None:
            return self.write_atlas(out_dir)
        x = y = PAD
        row_h = 0
        places = []
        for name, c, pivot, border in self.frames:
            if x + c.w + PAD > self.max_width and x > PAD:
                x, y = PAD, y + row_h + PAD
                row_h = 0
            places.append((x, y))
            x += c.w + PAD
            row_h = max(row_h, c.h)
        width = max(px + c.w for (px, _), (_, c, _, _) in zip(places, self.frames)) + PAD
        height = y + row_h + PAD
        sheet = Canvas(width, height)
        frames = []
        for (px, py), (name, c, pivot, border) in zip(places, self.frames):
            sheet.blit(c, px, py)
            sheet.extrude(px, py, c.w, c.h)
            entry = {"name": name, "rect": [px, py, c.w, c.h]}
            if pivot is not None:
                entry["pivot"] = [round(pivot[0], 4), round(pivot[1], 4)]
            if border is not None:
                entry["border"] = list(border)
            frames.append(entry)
        write_png(os.path.join(out_dir, self.name + ".png"), width, height, sheet.to_bytes())
        head = {"image": self.name + ".png", "pixelsPerUnit": PPU, "pivot": [round(v, 4) for v in self.pivot]}
        # One frame a line: readable, and a changed frame is a one-line diff.
        text = "{\n" + "".join(" %s: %s,\n" % (json.dumps(k), json.dumps(v)) for k, v in head.items())
        text += ' "frames": [\n' + ",\n".join("  " + json.dumps(f) for f in frames) + "\n ]\n}\n"
        tmp = os.path.join(out_dir, self.name + ".json.part")
        with open(tmp, "w") as f:
            f.write(text)
        os.replace(tmp, os.path.join(out_dir, self.name + ".json"))
        return width, height, len(frames)


    def write_atlas(self, out_dir):
        """The JSON "hash" atlas that artists' tools export (engine/render/SpriteAtlas.h)."""
        blocks = []  # (name, stored bytes, stored w, h, rotated, trim box, source size, pivot)
        for name, c, pivot, border in self.frames:
            assert border is None, "an atlas frame cannot stretch"
            px = c.to_bytes()
            box = trim_box(px, c.w, c.h)
            x0, y0, w, h = box
            crop = bytearray()
            for y in range(y0, y0 + h):
                crop += px[(y * c.w + x0) * 4:(y * c.w + x0 + w) * 4]
            rotated = h > w
            if rotated:
                crop, w, h = turn_clockwise(crop, w, h), h, w
            blocks.append((name, crop, w, h, rotated, box, (c.w, c.h), pivot or self.pivot))
        x = y = PAD
        row_h = 0
        places = []
        for block in blocks:
            w, h = block[2], block[3]
            if x + w + PAD > self.max_width and x > PAD:
                x, y = PAD, y + row_h + PAD
                row_h = 0
            places.append((x, y))
            x += w + PAD
            row_h = max(row_h, h)
        width = max(px + b[2] for (px, _), b in zip(places, blocks)) + PAD
        height = y + row_h + PAD
        out = bytearray(width * height * 4)
        frames = {}
        for (px, py), (name, crop, w, h, rotated, box, source, pivot) in zip(places, blocks):
            for row in range(h):
                out[((py + row) * width + px) * 4:((py + row) * width + px + w) * 4] = crop[row * w * 4:(row + 1) * w * 4]
            extrude_bytes(out, width, px, py, w, h)
            frames[name] = {
                "frame": {"x": px, "y": py, "w": w, "h": h}, "rotated": rotated,
                "trimmed": box != (0, 0) + source,
                "spriteSourceSize": {"x": box[0], "y": box[1], "w": box[2], "h": box[3]},
                "sourceSize": {"w": source[0], "h": source[1]},
                "pivot": {"x": round(pivot[0], 4), "y": round(1 - pivot[1], 4)},
            }
        tags = []
        for tag, first, last, ms in self.atlas_tags:
            tags.append({"name": tag, "from": first, "to": last, "direction": "forward"})
            for name, *_ in blocks[first:last + 1]:
                frames[name]["duration"] = ms
        write_png(os.path.join(out_dir, self.name + ".png"), width, height, out)
        meta = {"app": "tools/gen_art.py", "image": self.name + ".png", "format": "RGBA8888",
                "size": {"w": width, "h": height}, "pixelsPerUnit": PPU, "frameTags": tags}
        # One frame a line, as in our own sheets.
        text = '{\n "frames": {\n' + ",\n".join("  %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in frames.items())
        text += "\n },\n \"meta\": " + json.dumps(meta) + "\n}\n"
        tmp = os.path.join(out_dir, self.name + ".json.part")
        with open(tmp, "w") as f:
            f.write(text)
        os.replace(tmp, os.path.join(out_dir, self.name + ".json"))
        return width, height, len(frames)

def feet_pivot(frame_h, feet_y):
    """Pivot (fraction from the bottom) of a frame whose ground line is at feet_y pixels from the top."""
    return (0.5, (frame_h - feet_y) / frame_h)


# ----------------------------------------------------------------------------------------------
# People: a jointed figure facing right. Angles of limbs are degrees from straight down, positive
# towards the front; `lean` and `tilt` turn clockwise on the screen (a forward lean is positive).


def ray(a_deg, length):
    a = math.radians(a_deg)
    return (math.sin(a) * length, math.cos(a) * length)


class Pose:
    def __init__(self, **kw):
        self.bob = 0.0            # hip raised by this many pixels
        self.lean = 0.0
        self.head = 0.0           # extra head turn
        self.legs = ((20, 30), (-20, 30))   # (thigh, knee bend) near, far
        self.arms = ((-30, 60), (30, 60))   # (upper, elbow bend) near, far
        self.face = "normal"      # normal, focus, hurt, dead
        self.tilt = 0.0           # the whole figure, about its feet
        self.tails = 0.0          # phase of whatever flutters behind
        self.glow = 0.0           # energy in the hands, 0..1
        self.__dict__.update(kw)


class Figure:
    """Draws one styled figure into a canvas; `feet` is the ground point under the hip."""

    def __init__(self, canvas, style, feet):
        self.c, self.s = canvas, style
        self.fx, self.fy = feet

    def _xf(self, x, y):
        if not self.tilt:
            return (x, y)
        dx, dy = x - self.fx, y - self.fy
        return (self.fx + dx * self.tc - dy * self.ts, self.fy + dx * self.ts + dy * self.tc)

    def draw(self, pose):
        s = self.s
        self.tilt = pose.tilt
        self.tc, self.ts = math.cos(math.radians(pose.tilt)), math.sin(math.radians(pose.tilt))
        hip = (self.fx, self.fy - s["leg"] * 2 - s["foot"] + 2 - pose.bob)
        up = (math.sin(math.radians(pose.lean)), -math.cos(math.radians(pose.lean)))
        neck = (hip[0] + up[0] * s["torso"], hip[1] + up[1] * s["torso"])
        shoulder = (hip[0] + up[0] * (s["torso"] - 4), hip[1] + up[1] * (s["torso"] - 4))
        self.pose = pose
        far, near = 1, 0
        self._arm(shoulder, pose.arms[far], shade_k=0.78, front=False)
        if s.get("back_tails"):
            self._tails(neck, up, pose)
        self._leg(hip, pose.legs[far], shade_k=0.78)
        self._torso(hip, neck, pose)
        self._leg(hip, pose.legs[near], shade_k=1.0)
        self._head(neck, up, pose)
        self._arm(shoulder, pose.arms[near], shade_k=1.0, front=True)

    # -- parts

    def _leg(self, hip, leg, shade_k):
        s = self.s
        thigh, bend = leg
        knee = (hip[0] + ray(thigh, s["leg"])[0], hip[1] + ray(thigh, s["leg"])[1])
        shin = thigh - bend
        ankle = (knee[0] + ray(shin, s["leg"])[0], knee[1] + ray(shin, s["leg"])[1])
        pants = shade(s["pants"], shade_k)
        X = self._xf
        self.c.draw(Capsule(*X(*hip), *X(*knee), s["leg_r"] + 0.8, s["leg_r"]), pants)
        self.c.draw(Capsule(*X(*knee), *X(*ankle), s["leg_r"], s["leg_r"] - 0.8), pants)
        d = ray(shin, 1.0)
        f = (d[1], -d[0])  # forward along the sole
        angle = -shin + self.tilt
        centre = (ankle[0] + f[0] * 4 + d[0] * 2, ankle[1] + f[1] * 4 + d[1] * 2)
        self.c.draw(Box(*X(*centre), s["foot"] + 4, s["foot"] / 2 + 1, 4, angle), shade(s["shoe"], shade_k))
        sole = (ankle[0] + f[0] * 4.5 + d[0] * (s["foot"] / 2 + 3), ankle[1] + f[1] * 4.5 + d[1] * (s["foot"] / 2 + 3))
        self.c.draw(Box(*X(*sole), s["foot"] + 4.5, 1.6, 1.5, angle), shade(s["sole"], shade_k), width=1.5)

    def _arm(self, shoulder, arm, shade_k, front):
        s = self.s
        upper, bend = arm
        elbow = (shoulder[0] + ray(upper, s["arm"])[0], shoulder[1] + ray(upper, s["arm"])[1])
        fore = upper + bend
        hand = (elbow[0] + ray(fore, s["arm"] - 1)[0], elbow[1] + ray(fore, s["arm"] - 1)[1])
        X = self._xf
        sleeve = shade(s["top"], shade_k)
        self.c.draw(Capsule(*X(*shoulder), *X(*elbow), s["arm_r"] + 0.5, s["arm_r"]), sleeve)
        self.c.draw(Capsule(*X(*elbow), *X(*hand), s["arm_r"], s["arm_r"] - 0.5), sleeve)
        self.c.draw(Circle(*X(*hand), s["hand_r"]), shade(s["skin"], shade_k))
        if self.pose.glow > 0 and front:
            hx, hy = X(*hand)
            self.c.glow(hx, hy, 10 + 16 * self.pose.glow, rgb("#5ff4ff", 0.9))
            self.c.draw(Circle(hx, hy, 2 + 5 * self.pose.glow), rgb("#eaffff"), outline=rgb("#5ff4ff"), width=1.5)

    def _torso(self, hip, neck, pose):
        s = self.s
        X = self._xf
        mid = ((hip[0] + neck[0]) / 2, (hip[1] + neck[1]) / 2)
        angle = pose.lean + self.tilt
        self.c.draw(Box(*X(*hip), s["waist"], 6, 4, angle), s["pants"])
        body = Box(*X(*mid), s["chest"], s["torso"] / 2 + 3, s["chest"] * 0.7, angle)
        self.c.draw(body, s["top"])
        # Lighter front panel and a stripe: enough detail to read the turn of the body.
        front = Box(*X(mid[0] + 4 * math.cos(math.radians(pose.lean)), mid[1] + 4 * math.sin(math.radians(pose.lean))),
                    s["chest"] * 0.45, s["torso"] / 2 + 1, s["chest"] * 0.4, angle)
        self.c.fill(Clip(front, body), shade(s["top"], 1.18))
        if s.get("tie"):
            # Shirt collar and tie at the front of the chest.
            def T(lx, ly):  # torso space: x forward, y down from the neck
                a = math.radians(angle)
                nx, ny = X(*neck)
                return (nx + lx * math.cos(a) - ly * math.sin(a), ny + lx * math.sin(a) + ly * math.cos(a))
            self.c.fill(Clip(Poly([T(2, -1), T(s["chest"] - 1, -1), T(8, 12)]), body), WHITE)
            self.c.draw(Poly([T(6, 1), T(10, 1), T(9, 15), T(7, 18), T(5, 15)]), s["tie"], width=1.2)
        else:
            stripe = Box(*X(*mid), s["chest"] + 2, 2.2, 0, angle)
            self.c.fill(Clip(stripe, body), s["accent"])

    def _head(self, neck, up, pose):
        s = self.s
        r = s["head_r"]
        ha = pose.lean * 0.6 + pose.head
        hc = (neck[0] + up[0] * (r - 4) + 2, neck[1] + up[1] * (r - 4))
        hc = self._xf(*hc)
        ha += self.tilt
        cos_h, sin_h = math.cos(math.radians(ha)), math.sin(math.radians(ha))

        def P(lx, ly):
            return (hc[0] + lx * cos_h - ly * sin_h, hc[1] + lx * sin_h + ly * cos_h)

        skull = Circle(*hc, r)
        self.c.draw(skull, s["skin"])
        self.c.draw(Circle(*P(-4, 3), 4.5), shade(s["skin"], 0.92), width=1.5)
        s["hair_fn"](self.c, P, r, pose, s)
        face = pose.face
        dark = OUTLINE
        if face in ("hurt", "dead"):
            if face == "dead":
                for a, b in (((4, -4), (11, 3)), ((11, -4), (4, 3))):
                    self.c.fill(Capsule(*P(*a), *P(*b), 1.3), dark)
            else:
                self.c.fill(Capsule(*P(4, -4), *P(10, -1), 1.3), dark)
                self.c.fill(Capsule(*P(10, -1), *P(4, 2), 1.3), dark)
            self.c.draw(Ellipse(*P(10, 9), 3, 2.4, ha), rgb("#7a2030"), width=1.5)
        else:
            if s.get("shades"):
                self.c.draw(Box(*P(8, -2), 7, 3.4, 2, ha), rgb("#101018"), width=1.5)
                self.c.fill(Capsule(*P(4, -3), *P(8, -3), 0.8), rgb("#6b7bb8"))
            else:
                self.c.draw(Ellipse(*P(7.5, -1), 4, 5.3, ha), WHITE, width=1.5)
                self.c.fill(Circle(*P(9, 0), 2.6), dark)
                self.c.fill(Circle(*P(9.8, -1.3), 0.9), WHITE)
            brow_y = -8.5 if face == "focus" else -9.5
            self.c.fill(Capsule(*P(3, brow_y - (1.5 if face == "focus" else 0)), *P(11, brow_y + (1 if face == "focus" else -0.5)), 1.3),
                        s["brow"])
            if face == "focus":
                self.c.fill(Capsule(*P(9, 9), *P(13, 9), 1.1), dark)
            else:
                self.c.fill(Arc(*P(9, 5), 4, 1.6, 20 + ha, 100 + ha), dark)
        if s.get("blush"):
            self.c.fill(Circle(*P(3.5, 6), 2.8), rgb("#ff7a8a", 0.45))
        if s.get("band"):
            band = Clip(Box(*P(0, -8), r + 4, 2.8, 0, ha - 8), Circle(*hc, r + 1.2))
            self.c.draw(band, s["band"], width=1.5)

    def _tails(self, neck, up, pose):
        s = self.s
        r = s["head_r"]
        base = (neck[0] + up[0] * (r + 2) - r + 3, neck[1] + up[1] * (r + 2))
        X = self._xf
        for k, (length, lift) in enumerate(((20, -2), (16, 5))):
            wave = math.sin(pose.tails + k * 1.3) * 4
            tip = (base[0] - length, base[1] + lift + wave)
            mid = (base[0] - length * 0.5, base[1] + lift * 0.5 - wave * 0.5)
            self.c.draw(Capsule(*X(*base), *X(*mid), 2.6, 2.4), s["band"], width=1.5)
            self.c.draw(Capsule(*X(*mid), *X(*tip), 2.4, 1.2), s["band"], width=1.5)


def runner_hair(c, P, r, pose, s):
    hair = s["hair"]
    cap = Clip(Circle(*P(0, 0), r + 2), Poly([P(-40, -40), P(40, -40), P(40, -12), P(15, -12), P(8, -8), P(1, -12), P(-7, 3), P(-40, 8)]))
    spikes = [Poly([P(-12, -13), P(-27, -15), P(-16, -3)]), Poly([P(-15, -3), P(-25, 3), P(-15, 6)]),
              Poly([P(-6, -16), P(-11, -23), P(1, -17)]), Poly([P(3, -17), P(9, -22), P(11, -12)])]
    shape = Union(cap, *spikes)
    c.draw(shape, hair)
    c.fill(Clip(Capsule(*P(-6, -13), *P(6, -15), 2), shape), shade(hair, 1.35))


def bald_head(c, P, r, pose, s):
    c.fill(Clip(Circle(*P(-6, -8), 7), Circle(*P(0, 0), r)), shade(s["skin"], 1.12))  # shine
    c.fill(Capsule(*P(-2, 1), *P(-4, 7), 1.2), rgb("#2a2a2a"))                       # earpiece wire


RUNNER = {
    "leg": 18.5, "leg_r": 5.5, "foot": 6, "torso": 25, "chest": 12, "waist": 10.5,
    "arm": 13.5, "arm_r": 4.3, "hand_r": 4.8, "head_r": 17,
    "skin": rgb("#f2c08e"), "hair": rgb("#2f2a5c"), "brow": rgb("#2f2a5c"), "top": rgb("#ff9a1f"),
    "accent": rgb("#ffe14d"), "pants": rgb("#3467d6"), "shoe": rgb("#ff4b5c"), "sole": rgb("#f4f4ff"),
    "band": rgb("#2fd6c4"), "back_tails": True, "blush": True, "hair_fn": runner_hair,
}

BOUNCER = {
    "leg": 18, "leg_r": 8, "foot": 7, "torso": 34, "chest": 22, "waist": 17,
    "arm": 16, "arm_r": 7, "hand_r": 7, "head_r": 16,
    "skin": rgb("#c98b62"), "brow": rgb("#3b2418"), "top": rgb("#3b4160"), "accent": rgb("#c2304a"),
    "pants": rgb("#22242f"), "shoe": rgb("#15151c"), "sole": rgb("#4a4a5a"), "shades": True, "hair_fn": bald_head,
    "tie": rgb("#e0344f"),
}


def figure_frame(style, pose, w=112, h=112, feet_y=106, mirror=False, extra=None):
    c = Canvas(w, h)
    if extra:
        extra(c, "back")
    Figure(c, style, (w / 2, feet_y)).draw(pose)
    if extra:
        extra(c, "front")
    if mirror:
        m = Canvas(w, h)
        m.blit(c, 0, 0, mirror=True)
        return m
    return c


# ----------------------------------------------------------------------------------------------
# The runner (the player): idle, run, jump, fall, hurt, shoot (charge and release), die.

RUNNER_FEET = 106


def run_pose(t, style_lean=9):
    def leg(t):
        return (36 * math.sin(t), 22 + 68 * max(0.0, math.cos(t - 0.5)) ** 1.3)

    return Pose(bob=3.5 * abs(math.sin(t)), lean=style_lean, legs=(leg(t), leg(t + math.pi)),
                arms=((-48 * math.sin(t), 85), (48 * math.sin(t), 85)), tails=t * 2)


def runner_sheet():
    sheet = Sheet("runner", pivot=feet_pivot(112, RUNNER_FEET))
    for i in range(4):
        b = math.sin(i / 4 * 2 * math.pi)
        pose = Pose(bob=-0.8 * b, lean=1, legs=((9, 6), (-7, 5)), arms=((-12, 25 + 6 * b), (14, 25)), tails=i * 1.5)
        sheet.add("idle_%d" % i, figure_frame(RUNNER, pose))
    for i in range(6):
        sheet.add("run_%d" % i, figure_frame(RUNNER, run_pose(i / 6 * 2 * math.pi)))
    jumps = [Pose(bob=4, lean=6, legs=((75, 110), (-12, 35)), arms=((105, 35), (-150, 30)), tails=0.5),
             Pose(bob=6, lean=4, legs=((85, 120), (10, 70)), arms=((115, 25), (-160, 20)), tails=2.0)]
    falls = [Pose(bob=3, lean=2, legs=((22, 25), (-14, 40)), arms=((80, 50), (-125, 40)), tails=3.5),
             Pose(bob=3, lean=0, legs=((18, 15), (-18, 30)), arms=((88, 40), (-135, 30)), tails=5.0)]
    for i, p in enumerate(jumps):
        sheet.add("jump_%d" % i, figure_frame(RUNNER, p))
    for i, p in enumerate(falls):
        sheet.add("fall_%d" % i, figure_frame(RUNNER, p))
    hurts = [Pose(lean=-16, head=-10, face="hurt", legs=((30, 45), (-12, 20)), arms=((-125, 25), (115, 20)), tails=1),
             Pose(lean=-20, head=-14, face="hurt", legs=((36, 55), (-8, 25)), arms=((-140, 20), (130, 20)), tails=2.5, tilt=-4)]
    for i, p in enumerate(hurts):
        sheet.add("hurt_%d" % i, figure_frame(RUNNER, p))
    shots = [Pose(lean=-6, face="focus", legs=((26, 12), (-22, 18)), arms=((-55, 105), (-40, 110)), glow=0.35, tails=0.8),
             Pose(lean=-9, face="focus", legs=((28, 14), (-24, 18)), arms=((-62, 110), (-45, 115)), glow=0.75, tails=1.8),
             Pose(lean=12, face="focus", legs=((38, 22), (-32, 6)), arms=((96, -8), (86, -4)), glow=1.0, tails=2.8),
             Pose(lean=7, face="normal", legs=((32, 18), (-26, 8)), arms=((78, 20), (66, 24)), glow=0.3, tails=3.8)]
    for i, p in enumerate(shots):
        sheet.add("shoot_%d" % i, figure_frame(RUNNER, p))
    # Dying: knocked back, falling, down. Wider frames; the feet stay at the pivot, moved right in
    # the frame so that the body can lie to the left of them.
    dies = [(0, hurts[0]), (-38, Pose(lean=-10, head=-20, face="hurt", legs=((40, 50), (10, 30)), arms=((-150, 20), (150, 20)))),
            (-72, Pose(lean=-6, head=-10, face="dead", legs=((25, 30), (5, 15)), arms=((-170, 10), (160, 20)))),
            (-88, Pose(lean=0, head=0, face="dead", legs=((12, 10), (-4, 8)), arms=((-160, 30), (170, 30))))]
    for i, (tilt, p) in enumerate(dies):
        p.tilt = tilt
        feet_x = 56 + 48 * min(1.0, -tilt / 70)
        feet_y = RUNNER_FEET - 13 * math.sin(math.radians(-tilt))
        c = Canvas(144, 112)
        Figure(c, RUNNER, (feet_x, feet_y)).draw(p)
        sheet.add("die_%d" % i, c, pivot=(feet_x / 144, (112 - RUNNER_FEET) / 112))
    return sheet


# ----------------------------------------------------------------------------------------------
# The bouncer: a doorman in a dark suit who charges at the player (drawn facing left).


def speed_lines(c, y_list, x0, x1, colour):
    for y in y_list:
        c.fill(Capsule(x0, y, x1, y, 1.6, 0.4), colour)


def bouncer_sheet():
    size, feet = 128, 122
    sheet = Sheet("bouncer", pivot=feet_pivot(size, feet))
    frame = dict(w=size, h=size, feet_y=feet, mirror=True)
    for i in range(2):
        pose = Pose(bob=-1.0 * i, lean=0, legs=((12, 6), (-10, 6)), arms=((6, 18 + 6 * i), (-6, 18)))
        sheet.add("idle_%d" % i, figure_frame(BOUNCER, pose, **frame))
    for i in range(4):
        t = i / 4 * 2 * math.pi
        pose = Pose(bob=2.5 * abs(math.sin(t)), lean=12,
                    legs=((32 * math.sin(t), 20 + 55 * max(0.0, math.cos(t - 0.5))), (32 * math.sin(t + math.pi), 20 + 55 * max(0.0, math.cos(t + math.pi - 0.5)))),
                    arms=((-40 * math.sin(t), 55), (40 * math.sin(t), 55)))
        sheet.add("run_%d" % i, figure_frame(BOUNCER, pose, **frame))
    for i in range(2):
        pose = Pose(bob=1 + i, lean=30 + 3 * i, legs=((45 - 10 * i, 60 + 10 * i), (-35 + 8 * i, 15)), arms=((40, 50), (20, 70)))

        def lines(c, layer, i=i):
            if layer == "back":
                speed_lines(c, [50 + 3 * i, 70, 90 - 2 * i], 2, 28, rgb("#ffffff", 0.75))

        sheet.add("tackle_%d" % i, figure_frame(BOUNCER, pose, extra=lines, **frame))
    return sheet


# ----------------------------------------------------------------------------------------------
# Vehicles. Wheels turn by drawing their spokes at a phase.


def wheel(c, cx, cy, r, phase, tyre=rgb("#2a2833"), hub=rgb("#c9cfdc")):
    c.draw(Circle(cx, cy, r), tyre, width=2)
    c.draw(Circle(cx, cy, r * 0.55), hub, width=1.5)
    for k in range(5):
        a = phase + k * 2 * math.pi / 5
        c.fill(Capsule(cx, cy, cx + math.cos(a) * r * 0.5, cy + math.sin(a) * r * 0.5, 1.3), shade(hub, 0.7))
    c.draw(Circle(cx, cy, r * 0.16), shade(hub, 0.8), width=1.2)


def flame(c, x, y, r):
    """A small fire standing on (x, y)."""
    outer = Union(Circle(x, y - r, r), Poly([(x - r, y - r), (x, y - 3.2 * r), (x + r, y - r)]))
    c.draw(outer, rgb("#ff8a2a"), width=1.5)
    c.fill(Union(Circle(x, y - r * 0.8, r * 0.5), Poly([(x - r * 0.5, y - r * 0.8), (x, y - 2.2 * r), (x + r * 0.5, y - r * 0.8)])), rgb("#ffe14d"))


def puff(c, cx, cy, r, colour, rng):
    for _ in range(5):
        ox, oy, rr = rng.uniform(-r * 0.6, r * 0.6), rng.uniform(-r * 0.4, r * 0.4), r * rng.uniform(0.45, 0.7)
        c.draw(Circle(cx + ox, cy + oy, rr), colour, outline=shade(colour, 0.7), width=1.5)


TRUCK_W, TRUCK_H, TRUCK_GROUND = 288, 160, 152


def truck_body(c, phase, crashed, rng):
    body = rgb("#f2d03b") if not crashed else rgb("#6b6252")
    box = rgb("#f4f1ea") if not crashed else rgb("#7d776c")
    dark = rgb("#3a3550")
    g = TRUCK_GROUND
    # Cargo box (its roof is a separate sprite) and the cab in front, on the left.
    c.draw(rect(100, g - 124, 280, g - 30, 6), box, width=2.5)
    c.fill(rect(104, g - 86, 276, g - 70), rgb("#ff5c7a") if not crashed else rgb("#5b4b4b"))
    c.fill(rect(104, g - 66, 276, g - 62), rgb("#35c6e6") if not crashed else rgb("#4f5a5e"))
    for x in range(120, 270, 36):
        c.fill(Capsule(x, g - 118, x, g - 96, 1.2), shade(box, 0.88))
    cab = Poly([(12, g - 30), (12, g - 70), (30, g - 104), (96, g - 104), (100, g - 100), (100, g - 30)])
    c.draw(cab, body, width=2.5)
    glass = Poly([(34, g - 98), (92, g - 98), (92, g - 74), (22, g - 74)])
    c.draw(glass, rgb("#9fe3ff") if not crashed else rgb("#56656c"), width=2)
    if crashed:
        for a, b in (((40, g - 96), (55, g - 80)), ((55, g - 80), (48, g - 75)), ((55, g - 80), (70, g - 90))):
            c.fill(Capsule(*a, *b, 1), dark)
    else:
        c.fill(Poly([(40, g - 96), (54, g - 96), (36, g - 76), (26, g - 76)]), rgb("#ffffff", 0.55))
    c.fill(rect(56, g - 70, 60, g - 36), shade(body, 0.8))  # door seam
    c.fill(rect(64, g - 62, 76, g - 58, 2), dark)           # handle
    c.draw(rect(4, g - 40, 28, g - 26, 3), rgb("#b8bfcc"), width=2)  # bumper
    c.draw(Circle(18, g - 56, 6), rgb("#fff6b0") if not crashed else rgb("#4d4a40"), width=2)
    if not crashed:
        c.glow(10, g - 56, 16, rgb("#fff6b0", 0.6))
    c.draw(rect(20, g - 34, 276, g - 22, 3), dark, width=2)  # chassis
    for wx in (52, 200, 244):
        wheel(c, wx, g - 18, 17, phase + wx * 0.05)
    if crashed:
        puff(c, 60, g - 118, 18, rgb("#6f6a78", 0.9), rng)
        puff(c, 180, g - 132, 14, rgb("#8a8594", 0.85), rng)
        for x in (130, 230):
            flame(c, x, g - 126, 7)


def truck_sheet():
    rng = random.Random(7)
    sheet = Sheet("truck", pivot=(0.5, (TRUCK_H - TRUCK_GROUND) / TRUCK_H))
    for i, name in enumerate(["idle_0", "drive_0", "drive_1", "drive_2"]):
        c = Canvas(TRUCK_W, TRUCK_H)
        truck_body(c, 0 if i == 0 else (i - 1) * 2 * math.pi / 15, False, rng)
        sheet.add(name, c)
    for i in range(2):
        c = Canvas(TRUCK_W, TRUCK_H)
        truck_body(c, 0.3 * i, True, rng)
        sheet.add("crashed_%d" % i, c)
    roof = Canvas(188, 22)
    roof.draw(rect(3, 8, 185, 19, 3), rgb("#d9d4c8"), width=2.5)
    roof.fill(rect(6, 9, 182, 11), rgb("#ffffff", 0.7))
    for x in range(14, 180, 28):
        roof.draw(rect(x, 2, x + 5, 9, 1), rgb("#9aa3b5"), width=1.5)
    roof.draw(rect(8, 2, 180, 5, 1.5), rgb("#9aa3b5"), width=1.5)
    sheet.add("roof", roof, pivot=(0.5, 0.14))
    return sheet


def motorbike_sheet():
    sheet = Sheet("motorbike", pivot=feet_pivot(112, 106))
    for i in range(2):
        c = Canvas(144, 112)
        g = 106
        wheel(c, 30, g - 16, 15, i * 0.6)
        wheel(c, 112, g - 16, 15, i * 0.6 + 1)
        c.draw(Poly([(30, g - 16), (52, g - 44), (96, g - 44), (112, g - 16), (84, g - 28), (50, g - 28)]), rgb("#2b8cff"), width=2.5)
        c.draw(Box(70, g - 50, 20, 6, 5), rgb("#20223a"), width=2)                  # seat
        c.draw(Capsule(40, g - 46, 30, g - 62, 3), rgb("#b8bfcc"), width=2)         # fork and bars
        c.draw(Circle(28, g - 50, 6), rgb("#fff6b0"), width=2)
        # Rider leaning towards the front (left), helmet with a visor.
        c.draw(Capsule(74, g - 52, 60, g - 80, 9, 10), rgb("#ff5c7a"), width=2.5)
        c.draw(Capsule(58, g - 72, 36, g - 62, 4.5), rgb("#ff5c7a"), width=2)
        c.draw(Circle(34, g - 61, 5), rgb("#f2c08e"), width=2)
        c.draw(Capsule(74, g - 52, 56, g - 36, 6), rgb("#3467d6"), width=2)
        c.draw(Box(52, g - 32, 8, 4, 3), rgb("#15151c"), width=2)
        c.draw(Circle(56, g - 92, 13), rgb("#ffe14d"), width=2.5)
        c.draw(Box(48, g - 92, 8, 5, 3), rgb("#3a3550"), width=1.5)
        c.fill(Capsule(50, g - 95, 54, g - 95, 1.2), rgb("#9fe3ff"))
        speed_lines(c, [g - 76 + 2 * i, g - 56, g - 36 - i], 100 + 4 * i, 140, rgb("#ffffff", 0.7))
        sheet.add("drive_%d" % i, c)
    return sheet


HELI_W, HELI_H = 224, 128


def helicopter(c, blade, crashed, rng):
    body = rgb("#e8413c") if not crashed else rgb("#5f4f4c")
    trim = rgb("#ffd23f") if not crashed else rgb("#6d6650")
    dark = rgb("#3a3550")
    cx, cy = 140, 66
    # Tail boom to the left, fin and tail rotor.
    c.draw(Poly([(cx - 20, cy - 8), (30, cy - 12), (24, cy - 2), (cx - 20, cy + 10)]), body, width=2.5)
    c.draw(Poly([(36, cy - 12), (16, cy - 36), (8, cy - 36), (22, cy - 2)]), trim, width=2)
    if not crashed:
        c.fill(Circle(20, cy - 22, 15), rgb("#ffffff", 0.25))
        a = blade * 2
        c.fill(Capsule(20 - 14 * math.cos(a), cy - 22 - 14 * math.sin(a), 20 + 14 * math.cos(a), cy - 22 + 14 * math.sin(a), 2), dark)
    c.draw(Circle(20, cy - 22, 3.5), rgb("#b8bfcc"), width=1.5)
    # Skids.
    for x in (cx - 28, cx + 24):
        c.fill(Capsule(x, cy + 26, x - 4, cy + 38, 2.2), dark)
    c.draw(Capsule(cx - 56, cy + 39, cx + 46, cy + 39, 3), rgb("#b8bfcc"), width=2)
    c.draw(Capsule(cx + 46, cy + 39, cx + 52, cy + 33, 3), rgb("#b8bfcc"), width=2)
    # Cabin with a big window at the front (right).
    cabin = Ellipse(cx, cy + 4, 52, 30)
    c.draw(cabin, body, width=2.5)
    c.fill(Clip(rect(cx - 60, cy + 10, cx + 60, cy + 16), cabin), trim)
    window = Clip(Ellipse(cx + 22, cy - 2, 30, 22), Poly([(cx - 4, cy - 40), (cx + 80, cy - 40), (cx + 80, cy + 8), (cx - 4, cy + 8)]))
    c.draw(window, rgb("#9fe3ff") if not crashed else rgb("#56656c"), width=2)
    if not crashed:
        c.fill(Clip(Capsule(cx + 14, cy - 16, cx + 30, cy - 20, 3), window), rgb("#ffffff", 0.7))
    c.draw(rect(cx - 30, cy - 14, cx - 8, cy + 4, 3), shade(body, 0.85), width=1.5)  # side door
    # Mast and main rotor seen from the side: the blades' length follows their turn.
    c.draw(rect(cx - 6, cy - 40, cx + 6, cy - 26, 2), dark, width=1.5)
    if crashed:
        c.draw(Capsule(cx - 2, cy - 40, cx - 40, cy - 52, 3), dark, width=1.5)
        c.draw(Capsule(cx + 2, cy - 40, cx + 22, cy - 46, 3), dark, width=1.5)
        puff(c, cx - 10, cy - 30, 20, rgb("#6f6a78", 0.9), rng)
        puff(c, cx - 60, cy - 16, 14, rgb("#8a8594", 0.85), rng)
        flame(c, cx - 12, cy - 30, 8)
    else:
        c.fill(Ellipse(cx, cy - 42, 82, 5), rgb("#ffffff", 0.28))
        for k in range(2):
            a = blade + k * math.pi
            length = 78 * math.cos(a)
            c.draw(Capsule(cx, cy - 42, cx + length, cy - 42 + 2 * math.sin(a), 2.6, 2.0), dark, width=1.2)
    c.draw(Circle(cx, cy - 42, 4), rgb("#b8bfcc"), width=1.5)


def helicopter_sheet():
    rng = random.Random(11)
    sheet = Sheet("helicopter")
    for i in range(4):
        c = Canvas(HELI_W, HELI_H)
        helicopter(c, i * math.pi / 4 + 0.2, False, rng)
        sheet.add("fly_%d" % i, c)
    for i in range(2):
        base = Canvas(HELI_W, HELI_H)
        helicopter(base, 0, True, rng)
        # The crash tips the nose down a little more each frame.
        c = Canvas(HELI_W, HELI_H)
        turn(base, c, 14 + 10 * i)
        sheet.add("crashed_%d" % i, c)
    return sheet


def turn(src, dst, degrees):
    """Rotates src about its centre into dst (same size), nearest sample of a 2x2 supersample."""
    a = math.radians(degrees)
    ca, sa = math.cos(a), math.sin(a)
    w, h = src.w, src.h
    for y in range(h):
        for x in range(w):
            acc = [0.0, 0.0, 0.0, 0.0]
            for oy in (0.25, 0.75):
                for ox in (0.25, 0.75):
                    dx, dy = x + ox - w / 2, y + oy - h / 2
                    sx, sy = int(w / 2 + dx * ca + dy * sa), int(h / 2 - dx * sa + dy * ca)
                    if 0 <= sx < w and 0 <= sy < h:
                        i = (sy * w + sx) * 4
                        for k in range(4):
                            acc[k] += src.px[i + k]
            j = (y * w + x) * 4
            for k in range(4):
                dst.px[j + k] = acc[k] / 4


# ----------------------------------------------------------------------------------------------
# The player's energy: the shot (a ball with a trail), its charge, its hit.

ENERGY = rgb("#5ff4ff")
ENERGY_CORE = rgb("#f2ffff")
ENERGY_DEEP = rgb("#2f7bff")


def energy_ball(c, cx, cy, r, wobble):
    c.glow(cx, cy, r * 2.4, with_alpha(ENERGY, 0.8))
    spikes = []
    for k in range(8):
        a = k * math.pi / 4 + wobble
        rr = r * (1.25 if k % 2 == 0 else 1.05)
        spikes.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
        a2 = a + math.pi / 8
        spikes.append((cx + math.cos(a2) * r * 0.8, cy + math.sin(a2) * r * 0.8))
    c.fill(Poly(spikes), with_alpha(ENERGY, 0.9))
    c.fill(Circle(cx, cy, r * 0.8), radial(cx - r * 0.2, cy - r * 0.2, r * 0.9, ENERGY_CORE, ENERGY))
    c.fill(Circle(cx - r * 0.3, cy - r * 0.3, r * 0.22), rgb("#ffffff", 0.9))


def energy_sheet():
    sheet = Sheet("energy")
    for i in range(4):
        c = Canvas(128, 64)
        bx, by = 92, 32
        # The trail thins towards the back and flickers from frame to frame.
        for k, (length, width, alpha) in enumerate(((80, 14, 0.35), (62, 9, 0.6), (44, 4.5, 0.9))):
            wob = math.sin(i * 1.7 + k) * 2
            c.fill(Capsule(bx - length, by + wob, bx, by, width * 0.25, width), with_alpha(ENERGY if k < 2 else ENERGY_CORE, alpha))
        energy_ball(c, bx, by, 15 + (i % 2), i * 0.4)
        sheet.add("shot_%d" % i, c, pivot=(bx / 128, 0.5))
    rng = random.Random(5)
    for i in range(6):
        c = Canvas(80, 80)
        t = i / 5
        # Sparks drawn in towards the hands, the core swelling.
        for k in range(10):
            a = rng.uniform(0, 2 * math.pi)
            dist = 34 * (1 - t) * rng.uniform(0.5, 1.0) + 6
            x, y = 40 + math.cos(a) * dist, 40 + math.sin(a) * dist
            c.fill(Capsule(x, y, x - math.cos(a) * 7, y - math.sin(a) * 7, 1.8, 0.6), with_alpha(ENERGY, 0.9))
        c.fill(Ring(40, 40, 12 + 20 * (1 - t), 2.5), with_alpha(ENERGY, 0.35 + 0.4 * t))
        energy_ball(c, 40, 40, 5 + 9 * t, i * 0.5)
        sheet.add("charge_%d" % i, c)
    for i in range(4):
        c = Canvas(80, 80)
        t = (i + 1) / 4
        c.glow(40, 40, 36 * t + 4, with_alpha(ENERGY, 0.9 * (1 - t * 0.6)))
        for k in range(8):
            a = k * math.pi / 4 + 0.3
            r0, r1 = 8 + 22 * t, 14 + 24 * t
            c.fill(Capsule(40 + math.cos(a) * r0, 40 + math.sin(a) * r0, 40 + math.cos(a) * r1, 40 + math.sin(a) * r1, 2.5 * (1 - t) + 0.8),
                   with_alpha(ENERGY_CORE, 1 - t * 0.5))
        c.fill(Circle(40, 40, 10 * (1 - t) + 2), with_alpha(ENERGY_CORE, 1 - t * 0.7))
        sheet.add("hit_%d" % i, c)
    return sheet


# ----------------------------------------------------------------------------------------------
# Effects and loose bodies: explosion, smoke, dust, sparks, soft particles, crates and debris.


def trim_box(px, w, h):
    """x, y, width, height of the pixels with any alpha (the whole frame when it is empty)."""
    xs = [x for y in range(h) for x in range(w) if px[(y * w + x) * 4 + 3]]
    ys = [y for y in range(h) for x in range(w) if px[(y * w + x) * 4 + 3]]
    if not xs:
        return (0, 0, w, h)
    return (min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)


def turn_clockwise(px, w, h):
    """A quarter turn clockwise: the pixel (u, v) of a w x h image goes to (h - 1 - v, u)."""
    out = bytearray(len(px))
    for v in range(h):
        for u in range(w):
            o = (u * h + (h - 1 - v)) * 4
            out[o:o + 4] = px[(v * w + u) * 4:(v * w + u) * 4 + 4]
    return out


def extrude_bytes(px, width, x0, y0, w, h):
    """Copies a frame's edge pixels one pixel outwards, as Canvas.extrude does."""
    def copy(dx, dy, sx, sy):
        px[(dy * width + dx) * 4:(dy * width + dx) * 4 + 4] = px[(sy * width + sx) * 4:(sy * width + sx) * 4 + 4]
    for y in range(y0, y0 + h):
        copy(x0 - 1, y, x0, y)
        copy(x0 + w, y, x0 + w - 1, y)
    for x in range(x0 - 1, x0 + w + 1):
        copy(x, y0 - 1, x, y0)
        copy(x, y0 + h, x, y0 + h - 1)


def effects_sheet():
    # Exported as an art tool's atlas, so the game keeps one sheet in that format in use.
    sheet = Sheet("effects", atlas_tags=[("explosion", 0, 7, 62.5)])
    rng = random.Random(3)
    for i in range(8):
        c = Canvas(128, 128)
        t = i / 7
        fire = 1 - min(1.0, t * 1.6)
        blobs = [(rng.uniform(-1, 1), rng.uniform(-1, 0.6), rng.uniform(0.5, 1.0)) for _ in range(7)]
        grow = 20 + 38 * math.sqrt(t)
        smoke = mix(rgb("#5a5468"), rgb("#a6a1b3"), t)
        # Fire first, then the smoke it leaves takes over and thins out.
        for bx, by, br in blobs:
            c.draw(Circle(64 + bx * grow * 0.6, 66 + by * grow * 0.6 - t * 10, br * grow * 0.55 * (0.35 + 0.65 * t)),
                   with_alpha(smoke, 1 - t * 0.75), outline=with_alpha(shade(smoke, 0.7), 1 - t * 0.75), width=2)
        if fire > 0:
            c.glow(64, 64, grow * 1.4, rgb("#ffb347", 0.8 * fire))
            for bx, by, br in blobs[:5]:
                c.draw(Circle(64 + bx * grow * 0.4, 64 + by * grow * 0.4, br * grow * 0.7 * fire), rgb("#ff6a2a"),
                       outline=rgb("#c2304a", fire), width=1.5)
                c.fill(Circle(64 + bx * grow * 0.3, 64 + by * grow * 0.3, br * grow * 0.42 * fire), rgb("#ffe14d"))
            c.fill(Circle(64, 64, grow * 0.25 * fire), rgb("#fffbe0"))
        sheet.add("explosion_%d" % i, c)
    for i in range(3):
        c = Canvas(48, 48)
        puff(c, 24, 26, 16 - i * 2, rgb("#8a8594", 0.9 - i * 0.2), rng)
        sheet.add("smoke_%d" % i, c)
    for i in range(3):
        c = Canvas(40, 24)
        for k in range(4):
            c.fill(Circle(8 + k * 8 + i * 2, 16 - (k % 2) * 3, 6 - i - (k % 2)), rgb("#d9c7a7", 0.85 - i * 0.2))
        sheet.add("dust_%d" % i, c, pivot=(0.5, 0.2))
    c = Canvas(20, 20)
    c.fill(Poly([(10, 0), (12.5, 7.5), (20, 10), (12.5, 12.5), (10, 20), (7.5, 12.5), (0, 10), (7.5, 7.5)]), WHITE)
    sheet.add("spark", c)
    c = Canvas(32, 32)
    c.glow(16, 16, 16, WHITE)
    sheet.add("soft", c)
    c = Canvas(16, 16)
    c.fill(Circle(8, 8, 7), WHITE)
    sheet.add("dot", c)
    c = Canvas(28, 28)
    star = [(14 + math.cos(math.radians(-90 + k * 36)) * (13 if k % 2 == 0 else 5.5),
             14 + math.sin(math.radians(-90 + k * 36)) * (13 if k % 2 == 0 else 5.5)) for k in range(10)]
    c.draw(Poly(star), rgb("#ffe14d"), width=1.5)
    sheet.add("star", c)
    wood, wood_d = rgb("#d89a55"), rgb("#a86a35")
    for name, size in (("crate", 64), ("crate_small", 44)):
        c = Canvas(size + 4, size + 4)
        m, e = 2, size + 2
        c.draw(rect(m, m, e, e, 3), wood, width=2.5)
        b = size * 0.16
        c.fill(rect(m + b, m + b, e - b, e - b), wood_d)
        c.draw(Poly([(m + b, e - b - 5), (e - b - 5, m + b), (e - b, m + b + 5), (m + b + 5, e - b)]), wood, width=1.5)
        for y in (m + 1.5, e - b + 1):
            c.fill(Capsule(m + 4, y + b / 2 - 1, e - 4, y + b / 2 - 1, 0.8), wood_d)
        sheet.add(name, c)
    debris = [
        ("debris_plank", 40, 12, lambda c: c.draw(Box(20, 6, 17, 3.5, 1.5, 4), wood, width=2)),
        ("debris_brick", 28, 18, lambda c: c.draw(rect(3, 3, 25, 15, 2), rgb("#c4513a"), width=2)),
        ("debris_metal", 28, 24, lambda c: c.draw(Poly([(3, 18), (8, 4), (22, 3), (25, 12), (14, 21)]), rgb("#9aa3b5"), width=2)),
        ("debris_glass", 24, 24, lambda c: c.draw(Poly([(4, 20), (10, 3), (20, 14)]), rgb("#9fe3ff", 0.85), width=1.5)),
    ]
    for name, w, h, paint in debris:
        c = Canvas(w, h)
        paint(c)
        sheet.add(name, c)
    return sheet


# ----------------------------------------------------------------------------------------------
# The street: ground tiles, buildings (pivot at the bottom middle) and props.

CONCRETE = rgb("#c9c3d6")
ASPHALT = rgb("#4a4760")


def window(c, x0, y0, x1, y1, lit, frame=rgb("#f4f1ea")):
    c.draw(rect(x0, y0, x1, y1, 3), frame, width=2)
    glass = rgb("#ffd873") if lit else rgb("#8fd0f2")
    c.fill(rect(x0 + 3, y0 + 3, x1 - 3, y1 - 3, 2), glass)
    if not lit:
        c.fill(Clip(Poly([(x0 + 3, y1 - 8), (x0 + 12, y0 + 3), (x0 + 20, y0 + 3), (x0 + 3, y1 + 4)]), rect(x0 + 3, y0 + 3, x1 - 3, y1 - 3)),
               rgb("#ffffff", 0.45))
    c.fill(rect((x0 + x1) / 2 - 1, y0 + 3, (x0 + x1) / 2 + 1, y1 - 3), frame)


def ground_tile(variant):
    c = Canvas(256, 128)
    c.fill(rect(0, 36, 256, 128), ASPHALT)
    c.fill(rect(0, 36, 256, 40), shade(ASPHALT, 0.75))
    for x in range(16, 256, 64):
        c.fill(rect(x, 92, x + 36, 98, 2), rgb("#ffe14d", 0.9))
    c.fill(rect(0, 0, 256, 26), CONCRETE)
    c.fill(rect(0, 0, 256, 4), shade(CONCRETE, 1.15))
    c.fill(rect(0, 26, 256, 36), shade(CONCRETE, 0.78))
    c.fill(rect(0, 25, 256, 27), OUTLINE)
    c.fill(rect(0, 35, 256, 37), OUTLINE)
    for x in (0, 64, 128, 192):
        c.fill(rect(x, 4, x + 2, 25), shade(CONCRETE, 0.8))
    if variant == 1:
        c.draw(Ellipse(160, 14, 22, 6), rgb("#6b6680"), width=2)
        c.fill(Ellipse(160, 14, 15, 3.5), rgb("#58546b"))
    elif variant == 2:
        c.draw(rect(80, 27, 120, 35, 1), rgb("#2d2b3a"), width=1.5)
        for x in range(84, 118, 6):
            c.fill(rect(x, 28, x + 2, 34), rgb("#6b6680"))
        c.fill(Capsule(200, 10, 230, 16, 1), shade(CONCRETE, 0.75))  # a crack
        c.fill(Capsule(215, 13, 222, 6, 0.8), shade(CONCRETE, 0.75))
    return c


def building(kind, rng):
    if kind == "brick":
        w, h = 320, 448
        c = Canvas(w, h)
        wall = rgb("#c4513a")
        facade = rect(8, 24, w - 8, h - 2, 4)
        c.draw(facade, wall, width=3)
        for y in range(34, h - 10, 14):
            off = 0 if (y // 14) % 2 else 12
            for x in range(14 + off, w - 14, 26):
                c.fill(Clip(rect(x, y, x + 20, y + 2), facade), shade(wall, 0.85))
        c.draw(rect(2, 14, w - 2, 32, 3), rgb("#e9dccb"), width=3)  # cornice
        for row in range(4):
            for col in range(3):
                x0, y0 = 40 + col * 88, 60 + row * 90
                window(c, x0, y0, x0 + 56, y0 + 64, rng.random() < 0.25)
                c.draw(rect(x0 - 4, y0 + 64, x0 + 60, y0 + 70, 1), rgb("#e9dccb"), width=2)
        # Fire escape on the right.
        for row in range(3):
            y = 140 + row * 90
            c.fill(rect(220, y, 300, y + 3), OUTLINE)
            for x in range(222, 300, 10):
                c.fill(rect(x, y - 18, x + 2, y), OUTLINE)
            c.fill(Capsule(228, y + 3, 292, y + 88, 1.5), OUTLINE)
        c.draw(rect(130, h - 74, 190, h - 2, 4), rgb("#5b3a2e"), width=3)
        c.fill(Circle(178, h - 38, 3), rgb("#ffe14d"))
    elif kind == "shop":
        w, h = 320, 384
        c = Canvas(w, h)
        wall = rgb("#ffcf6b")
        c.draw(rect(10, 20, w - 10, h - 2, 4), wall, width=3)
        c.draw(rect(4, 10, w - 4, 26, 3), rgb("#ff8a5b"), width=3)
        for col in range(3):
            x0 = 36 + col * 88
            window(c, x0, 60, x0 + 56, 130, rng.random() < 0.3)
        # Sign board with simple shapes instead of words.
        c.draw(rect(40, 160, w - 40, 200, 8), rgb("#35c6e6"), width=3)
        for k, col in enumerate(("#ffe14d", "#ff5c7a", "#ffffff")):
            c.draw(Circle(90 + k * 70, 180, 11), rgb(col), width=2)
        # Striped awning.
        awning = Poly([(16, 210), (w - 16, 210), (w - 4, 246), (4, 246)])
        c.draw(awning, rgb("#f4f1ea"), width=3)
        for k in range(0, 10, 2):
            x = 4 + k * (w - 8) / 10
            c.fill(Clip(rect(x, 200, x + (w - 8) / 10, 250), awning), rgb("#ff5c7a"))
        for k in range(10):
            x = 4 + (k + 0.5) * (w - 8) / 10
            c.draw(Circle(x, 248, (w - 8) / 20), rgb("#ff5c7a") if k % 2 == 0 else rgb("#f4f1ea"), width=2)
        c.draw(rect(30, 268, 200, h - 14, 4), rgb("#8fd0f2"), width=3)
        c.fill(Poly([(40, h - 30), (90, 276), (120, 276), (70, h - 30)]), rgb("#ffffff", 0.4))
        c.draw(rect(220, 268, 290, h - 2, 4), rgb("#5b3a2e"), width=3)
        c.draw(rect(228, 278, 282, 320, 3), rgb("#8fd0f2"), width=2)
    elif kind == "office":
        w, h = 288, 512
        c = Canvas(w, h)
        wall = rgb("#5b7fd6")
        c.draw(rect(12, 16, w - 12, h - 2, 4), wall, width=3)
        c.draw(rect(100, 2, 188, 18, 2), rgb("#3a4f8f"), width=2)
        c.fill(Capsule(144, 2, 144, -30, 1.5), OUTLINE)
        for row in range(9):
            for col in range(4):
                x0, y0 = 28 + col * 60, 34 + row * 50
                c.draw(rect(x0, y0, x0 + 48, y0 + 38, 2), rgb("#ffd873") if rng.random() < 0.2 else rgb("#a9dcff"), outline=rgb("#2f3f7a"), width=2)
                c.fill(Poly([(x0 + 4, y0 + 34), (x0 + 18, y0 + 4), (x0 + 26, y0 + 4), (x0 + 12, y0 + 34)]), rgb("#ffffff", 0.35))
        c.draw(rect(100, h - 60, 188, h - 2, 3), rgb("#a9dcff"), outline=rgb("#2f3f7a"), width=3)
        c.fill(rect(143, h - 58, 145, h - 2), rgb("#2f3f7a"))
    elif kind == "cafe":
        w, h = 320, 416
        c = Canvas(w, h)
        wall = rgb("#57c28a")
        c.draw(rect(8, 30, w - 8, h - 2, 4), wall, width=3)
        c.draw(Poly([(0, 34), (w / 2, 0), (w, 34)]), rgb("#e9dccb"), width=3)
        for row in range(2):
            for col in range(3):
                x0, y0 = 40 + col * 88, 60 + row * 100
                window(c, x0, y0, x0 + 56, y0 + 66, rng.random() < 0.3)
                c.draw(rect(x0 - 6, y0 + 66, x0 + 62, y0 + 80, 3), rgb("#a86a35"), width=2)
                for k in range(4):
                    c.draw(Circle(x0 + 4 + k * 16, y0 + 64, 6), rgb(("#ff5c7a", "#ffe14d")[k % 2]), width=1.5)
        c.draw(rect(20, 270, w - 20, 300, 8), rgb("#f4f1ea"), width=3)
        for k in range(0, 12, 2):
            x = 20 + k * (w - 40) / 12
            c.fill(rect(x, 272, x + (w - 40) / 12, 298), rgb("#2fa06a"))
        c.draw(rect(34, 310, 210, h - 14, 4), rgb("#8fd0f2"), width=3)
        c.draw(rect(226, 310, 292, h - 2, 4), rgb("#a86a35"), width=3)
        for x in (60, 180):
            c.draw(rect(x - 14, h - 30, x + 14, h - 2, 3), rgb("#a86a35"), width=2)
            c.draw(Circle(x, h - 40, 16), rgb("#2fa06a"), width=2)
    else:  # "house": narrow with a balcony
        w, h = 224, 384
        c = Canvas(w, h)
        wall = rgb("#ff9ec4")
        c.draw(rect(10, 40, w - 10, h - 2, 4), wall, width=3)
        c.draw(Poly([(0, 46), (w / 2, 2), (w, 46)]), rgb("#7a4fd6"), width=3)
        c.draw(Circle(w / 2, 30, 10), rgb("#8fd0f2"), width=2)
        for row in range(2):
            for col in range(2):
                x0, y0 = 36 + col * 96, 70 + row * 100
                window(c, x0, y0, x0 + 56, y0 + 70, rng.random() < 0.3)
        c.draw(rect(20, 246, w - 20, 254, 2), rgb("#f4f1ea"), width=2)
        for x in range(28, w - 20, 14):
            c.fill(rect(x, 226, x + 3, 246), OUTLINE)
        c.draw(rect(20, 222, w - 20, 228, 2), rgb("#f4f1ea"), width=2)
        c.draw(rect(80, h - 90, 144, h - 2, 30), rgb("#7a4fd6"), width=3)
        c.fill(Circle(132, h - 44, 3), rgb("#ffe14d"))
    return c


def prop(kind):
    if kind == "lamp":
        c = Canvas(72, 256)
        c.draw(rect(30, 40, 38, 250, 2), rgb("#3a3550"), width=2)
        c.draw(rect(22, 240, 46, 254, 3), rgb("#3a3550"), width=2)
        c.draw(Capsule(34, 44, 58, 30, 3), rgb("#3a3550"), width=2)
        c.glow(58, 40, 26, rgb("#fff6b0", 0.7))
        c.draw(Poly([(48, 30), (68, 30), (62, 40), (54, 40)]), rgb("#3a3550"), width=2)
        c.fill(Ellipse(58, 41, 6, 3), rgb("#fff6b0"))
    elif kind == "hydrant":
        c = Canvas(44, 56)
        red = rgb("#e8413c")
        c.draw(rect(10, 16, 34, 52, 4), red, width=2)
        c.draw(Ellipse(22, 14, 12, 8), red, width=2)
        c.draw(rect(4, 26, 40, 34, 3), shade(red, 0.85), width=2)
        c.draw(rect(6, 50, 38, 55, 2), shade(red, 0.8), width=2)
        c.fill(Circle(22, 30, 3), rgb("#ffe14d"))
    elif kind == "bin":
        c = Canvas(52, 72)
        green = rgb("#2fa06a")
        c.draw(Poly([(8, 14), (44, 14), (40, 70), (12, 70)]), green, width=2)
        c.draw(rect(4, 6, 48, 16, 4), shade(green, 0.85), width=2)
        for x in (18, 26, 34):
            c.fill(rect(x - 1, 22, x + 1, 62), shade(green, 0.8))
    elif kind == "bench":
        c = Canvas(136, 64)
        wood = rgb("#d89a55")
        for y in (8, 20):
            c.draw(rect(8, y, 128, y + 8, 3), wood, width=2)
        c.draw(rect(4, 34, 132, 42, 3), wood, width=2)
        for x in (18, 112):
            c.draw(rect(x, 42, x + 6, 62, 1), rgb("#3a3550"), width=2)
            c.draw(rect(x, 14, x + 6, 34, 1), rgb("#3a3550"), width=2)
    elif kind == "cone":
        c = Canvas(40, 52)
        orange = rgb("#ff8a2a")
        cone = Poly([(20, 3), (31, 44), (9, 44)])
        c.draw(cone, orange, width=2)
        c.fill(Clip(rect(0, 20, 40, 28), cone), WHITE)
        c.draw(rect(3, 44, 37, 50, 2), shade(orange, 0.85), width=2)
    elif kind == "tree":
        c = Canvas(144, 240)
        c.draw(Poly([(64, 236), (66, 120), (78, 120), (82, 236)]), rgb("#a86a35"), width=2.5)
        c.draw(rect(50, 228, 96, 238, 2), rgb("#8a8594"), width=2)
        leaves = Union(Circle(72, 70, 46), Circle(38, 104, 32), Circle(106, 104, 32), Circle(72, 124, 30))
        c.draw(leaves, rgb("#3fb56e"), width=2.5)
        c.fill(Clip(Union(Circle(60, 56, 22), Circle(34, 96, 14)), leaves), rgb("#6fd68f"))
    else:  # "sign": a bus stop
        c = Canvas(56, 200)
        c.draw(rect(25, 40, 31, 196, 2), rgb("#9aa3b5"), width=2)
        c.draw(Circle(28, 28, 24), rgb("#35c6e6"), width=2.5)
        c.draw(rect(16, 18, 40, 36, 3), WHITE, width=1.5)
        c.fill(Circle(21, 36, 3), OUTLINE)
        c.fill(Circle(35, 36, 3), OUTLINE)
    return c


def street_sheet():
    rng = random.Random(21)
    sheet = Sheet("street", pivot=(0.5, 0.0), max_width=2048)
    for v in range(3):
        sheet.add("ground_%d" % v, ground_tile(v), pivot=(0.5, 1.0))  # pivot on the walking surface
    for kind in ("brick", "shop", "office", "cafe", "house"):
        sheet.add("building_" + kind, building(kind, rng))
    for kind in ("lamp", "hydrant", "bin", "bench", "cone", "tree", "sign"):
        sheet.add(kind, prop(kind))
    return sheet


# ----------------------------------------------------------------------------------------------
# Parallax layers, 1024 px wide and seamless left to right.


def skyline(c, rng, base_y, colour, window_colour, count, min_h, max_h, detail):
    w = c.w
    c.fill(rect(0, base_y - min_h * 0.6, w, base_y + 2), colour)  # no gaps between the towers
    for _ in range(count):
        bw = rng.randint(48, 120)
        bh = rng.randint(min_h, max_h)
        x = rng.randint(0, w)
        roof = rng.random()
        for shift in (-w, 0, w):
            x0 = x + shift
            if x0 > w or x0 + bw < 0:
                continue
            c.fill(rect(x0, base_y - bh, x0 + bw, base_y + 2), colour)
            if roof < 0.25:
                c.fill(Poly([(x0 + 6, base_y - bh), (x0 + bw / 2, base_y - bh - 24), (x0 + bw - 6, base_y - bh)]), colour)
            elif roof < 0.45:
                c.fill(rect(x0 + bw / 2 - 1.5, base_y - bh - 26, x0 + bw / 2 + 1.5, base_y - bh), colour)
            elif roof < 0.6 and detail:
                c.fill(rect(x0 + 10, base_y - bh - 18, x0 + 30, base_y - bh - 4, 4), colour)   # water tank
                c.fill(rect(x0 + 12, base_y - bh - 4, x0 + 28, base_y - bh), colour)
            if detail:
                for wy in range(base_y - bh + 12, base_y - 10, 18):
                    for wx in range(int(x0) + 8, int(x0 + bw) - 12, 16):
                        if rng.random() < 0.55:
                            c.fill(rect(wx, wy, wx + 8, wy + 10), window_colour)


def background_sheet():
    rng = random.Random(99)
    sheet = Sheet("background", pivot=(0.5, 0.0), max_width=1400)
    sky = Canvas(1024, 512)
    sky.fill(rect(0, 0, 1024, 512), linear(0, 0, 0, 512, rgb("#6fc3ff"), rgb("#ffe1b5")))
    sky.glow(760, 170, 150, rgb("#fff3c4", 0.8))
    sky.fill(Circle(760, 170, 46), rgb("#fff6d8"))
    sheet.add("sky", sky, pivot=(0.5, 0.5))
    # The sky's gradient alone: stretched sideways it covers a screen of any aspect. Above row
    # `knee` (the top of a landscape view of the street) it deepens towards the zenith, which a
    # tall screen shows.
    band = Canvas(16, 512)
    knee = 150
    day = linear(0, 0, 0, 512, rgb("#4fb0ff"), rgb("#ffe1b5"))
    high = linear(0, 0, 0, knee, rgb("#2f7fe6"), day(0, knee))
    band.fill(rect(0, 0, 16, 512), lambda x, y: high(x, y) if y < knee else day(x, y))
    sheet.add("sky_band", band, pivot=(0.5, 0.5))
    sun = Canvas(320, 320)
    sun.glow(160, 160, 150, rgb("#fff3c4", 0.8))
    sun.fill(Circle(160, 160, 46), rgb("#fff6d8"))
    sheet.add("sun", sun, pivot=(0.5, 0.5))
    far = Canvas(1024, 256)
    skyline(far, rng, 254, rgb("#a9b6e8"), rgb("#c3cdf2"), 34, 60, 190, False)
    sheet.add("city_far", far)
    near = Canvas(1024, 320)
    skyline(near, rng, 318, rgb("#6f7fc4"), rgb("#ffe9a6", 0.75), 18, 90, 260, True)
    sheet.add("city_near", near)
    for i in range(3):
        cloud = Canvas(224, 96)
        blobs = [(44, 60, 26), (84, 44, 34), (130, 50, 30), (170, 62, 22), (110, 68, 24)]
        shape = Union(*[Circle(x + i * 4 - 4, y + (i % 2) * 3, r - i * 2) for x, y, r in blobs])
        cloud.draw(shape, rgb("#ffffff", 0.95), outline=rgb("#c8dcf5"), width=2.5)
        cloud.fill(Clip(rect(0, 70, 224, 96), shape), rgb("#e4eefc"))
        sheet.add("cloud_%d" % i, cloud, pivot=(0.5, 0.5))
    return sheet


# ----------------------------------------------------------------------------------------------
# Interface: buttons, panel, bars, icons (white with outlines, to sit on any button colour).


def button(w, h, colour, pressed=False):
    c = Canvas(w, h)
    r = h / 2 - 6
    drop = 2 if pressed else 7
    c.fill(rect(4, 8, w - 4, h - 2, r), shade(colour, 0.6))
    top = rect(4, 4 + (7 - drop), w - 4, h - 2 - drop, r)
    c.draw(top, colour, width=3)
    c.fill(Clip(rect(10, 8 + (7 - drop), w - 10, (h - drop) / 2, r), top), shade(colour, 1.25))
    return c


def icon(kind):
    c = Canvas(64, 64)
    W = WHITE

    def d(shape):
        c.draw(shape, W, width=3)

    if kind == "pause":
        d(rect(18, 14, 28, 50, 3))
        d(rect(36, 14, 46, 50, 3))
    elif kind == "play":
        d(Poly([(20, 12), (50, 32), (20, 52)]))
    elif kind in ("music_on", "music_off"):
        d(Union(Ellipse(22, 46, 9, 7, -20), Ellipse(44, 40, 9, 7, -20), rect(27, 14, 32, 46), rect(49, 10, 54, 40),
                Poly([(27, 14), (54, 8), (54, 18), (27, 24)])))
    elif kind in ("sound_on", "sound_off"):
        d(Poly([(10, 24), (22, 24), (36, 12), (36, 52), (22, 40), (10, 40)]))
        if kind == "sound_on":
            d(Arc(36, 32, 10, 4, -50, 50))
            d(Arc(36, 32, 19, 4, -50, 50))
    elif kind == "share":
        pts = [(44, 16), (20, 32), (44, 48)]
        d(Union(Capsule(*pts[0], *pts[1], 2.5), Capsule(*pts[1], *pts[2], 2.5), *[Circle(x, y, 8) for x, y in pts]))
    elif kind == "home":
        d(Union(Poly([(8, 32), (32, 10), (56, 32)]), rect(16, 30, 48, 54, 2)))
        c.fill(rect(27, 38, 37, 54, 2), OUTLINE)
    elif kind == "retry":
        d(Union(Arc(32, 34, 17, 7, -60, 220), Poly([(36, 6), (50, 19), (32, 24)])))
    elif kind == "close":
        d(Union(Capsule(16, 16, 48, 48, 5), Capsule(48, 16, 16, 48, 5)))
    elif kind == "trophy":
        d(Union(Poly([(16, 10), (48, 10), (44, 30), (32, 38), (20, 30)]), rect(29, 36, 35, 48), rect(20, 48, 44, 56, 2),
                Ring(16, 20, 7, 4), Ring(48, 20, 7, 4)))
    elif kind == "heart":
        d(Union(Circle(22, 24, 11), Circle(42, 24, 11), Poly([(12, 30), (52, 30), (32, 54)])))
    elif kind == "attack":
        energy_ball(c, 32, 32, 17, 0.3)
    elif kind == "jump":
        d(Union(Poly([(32, 8), (54, 32), (40, 32), (40, 54), (24, 54), (24, 32), (10, 32)])))
    if kind in ("music_off", "sound_off"):
        c.draw(Capsule(10, 54, 54, 10, 3.5), rgb("#ff5c7a"), width=2.5)
    return c


def ui_sheet():
    sheet = Sheet("ui")
    orange, grey, teal = rgb("#ff9a1f"), rgb("#b7b3c4"), rgb("#2fd6c4")
    border = (32, 28, 32, 28)
    sheet.add("button", button(192, 80, orange), border=border)
    sheet.add("button_pressed", button(192, 80, orange, pressed=True), border=border)
    sheet.add("button_disabled", button(192, 80, grey), border=border)
    sheet.add("button_alt", button(192, 80, teal), border=border)
    for name, colour, pressed in (("round", orange, False), ("round_pressed", orange, True), ("round_alt", teal, False)):
        c = Canvas(104, 108)
        drop = 2 if pressed else 7
        c.fill(Circle(52, 58, 46), shade(colour, 0.6))
        c.draw(Circle(52, 58 - drop, 46), colour, width=3)
        c.fill(Clip(Ellipse(52, 36 - drop, 34, 18), Circle(52, 58 - drop, 46)), shade(colour, 1.25))
        sheet.add("button_" + name, c)
    panel = Canvas(192, 192)
    panel.fill(rect(6, 12, 186, 190, 28), rgb("#231a33", 0.35))
    panel.draw(rect(6, 4, 186, 182, 28), rgb("#fff6e6"), width=4)
    panel.draw(Cut(rect(16, 14, 176, 172, 20), rect(20, 18, 172, 168, 17)), rgb("#ffd9a8"), width=0)
    sheet.add("panel", panel, border=(44, 44, 44, 44))
    for name, colour in (("bar_back", rgb("#3a3550")), ("bar_fill", WHITE)):
        c = Canvas(256, 36)
        c.draw(rect(3, 3, 253, 33, 14), colour, width=3 if name == "bar_back" else 0)
        sheet.add(name, c, border=(18, 16, 18, 16))
    ring = Canvas(112, 112)
    ring.fill(Ring(56, 56, 48, 10), WHITE)
    sheet.add("ring", ring)
    for kind in ("pause", "play", "music_on", "music_off", "sound_on", "sound_off", "share", "home", "retry", "close",
                 "trophy", "heart", "attack", "jump"):
        sheet.add("icon_" + kind, icon(kind))
    return sheet


# ----------------------------------------------------------------------------------------------
# Menus: the window frame and header, the splash logos, the title's burst, the loading spinner.


def star(cx, cy, r_out, r_in, points=5, turn=-90.0):
    pts = []
    for i in range(points * 2):
        a = math.radians(turn + i * 180.0 / points)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return Poly(pts)


def menu_sheet():
    sheet = Sheet("menu")
    navy, deep, cream = rgb("#2e2a5c"), rgb("#1d1a3d"), rgb("#fff6e6")
    orange, teal, pink = rgb("#ff9a1f"), rgb("#2fd6c4"), rgb("#ff5c7a")
    win = Canvas(192, 192)
    win.fill(rect(6, 14, 186, 190, 30), rgb("#120e22", 0.45))
    body = rect(6, 4, 186, 182, 30)
    win.draw(body, navy, width=4)
    win.fill(Clip(rect(10, 8, 182, 90, 26), body), shade(navy, 1.18))
    win.draw(Cut(rect(16, 14, 176, 172, 22), rect(20, 18, 172, 168, 19)), teal, width=0)
    sheet.add("window", win, border=(48, 48, 48, 48))
    header = Canvas(192, 72)
    header.fill(rect(4, 12, 188, 70, 26), shade(orange, 0.55))
    top = rect(4, 4, 188, 62, 26)
    header.draw(top, orange, width=3)
    header.fill(Clip(rect(12, 8, 180, 30, 14), top), shade(orange, 1.25))
    sheet.add("header", header, border=(36, 28, 36, 28))
    # The developer's mark: a rising sun over two hills in a ring.
    tavra = Canvas(224, 224)
    tavra.fill(Circle(112, 118, 100), rgb("#120e22", 0.4))
    tavra.draw(Circle(112, 112, 100), cream, width=5)
    tavra.draw(Circle(112, 112, 90), rgb("#8fd3ff"), width=3)
    tavra.fill(Clip(Circle(112, 100, 40), Circle(112, 112, 88)), orange)
    for i in range(9):
        a = math.radians(180 + i * 22.5)
        tavra.fill(Capsule(112 + 50 * math.cos(a), 100 + 50 * math.sin(a), 112 + 72 * math.cos(a),
                           100 + 72 * math.sin(a), 5), rgb("#ffc54d"))
    hills = Union(Ellipse(70, 170, 80, 52), Ellipse(160, 176, 86, 50))
    tavra.fill(Clip(hills, Circle(112, 112, 88)), teal)
    tavra.fill(Clip(Ellipse(160, 176, 86, 50), Circle(112, 112, 88)), shade(teal, 0.75))
    sheet.add("logo_tavra", tavra)
    # The publisher's mark: a lightning bolt on a rounded square.
    brisko = Canvas(224, 224)
    brisko.fill(rect(16, 24, 208, 216, 44), rgb("#120e22", 0.4))
    square = rect(16, 12, 208, 204, 44)
    brisko.draw(square, pink, width=5)
    brisko.fill(Clip(rect(24, 18, 200, 96, 38), square), shade(pink, 1.2))
    bolt = Poly([(126, 30), (66, 120), (108, 120), (92, 188), (160, 90), (116, 90), (140, 30)])
    brisko.draw(bolt, rgb("#ffe14d"), width=4)
    sheet.add("logo_brisko", brisko)
    burst = Canvas(256, 256)
    burst.fill(star(128, 128, 124, 78, points=14), rgb("#ffc54d", 0.9))
    burst.fill(star(128, 128, 100, 70, points=14, turn=-77), rgb("#ff9a1f"))
    sheet.add("burst", burst)
    spinner = Canvas(96, 96)
    for i in range(8):
        a = math.radians(-90 + i * 45)
        spinner.draw(Circle(48 + 34 * math.cos(a), 48 + 34 * math.sin(a), 4 + i * 0.9), with_alpha(WHITE, 0.3 + i * 0.1),
                     width=2)
    sheet.add("spinner", spinner)
    return sheet



SHEETS = {
    "runner": runner_sheet, "bouncer": bouncer_sheet, "truck": truck_sheet, "motorbike": motorbike_sheet,
    "helicopter": helicopter_sheet, "energy": energy_sheet, "effects": effects_sheet, "street": street_sheet,
    "background": background_sheet, "ui": ui_sheet, "menu": menu_sheet,
}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    parser.add_argument("--out", default=os.path.join(root, "assets", "sprites"), help="folder for the PNG and JSON files")
    parser.add_argument("--only", default="", help="comma-separated sheet names (default: all)")
    args = parser.parse_args(argv)
    names = [n for n in args.only.split(",") if n] or list(SHEETS)
    unknown = [n for n in names if n not in SHEETS]
    if unknown:
        parser.error("unknown sheet(s) %s; known: %s" % (", ".join(unknown), ", ".join(SHEETS)))
    os.makedirs(args.out, exist_ok=True)
    for name in names:
        w, h, n = SHEETS[name]().write(args.out)
        print("%-11s %4dx%-4d %2d frames" % (name, w, h, n))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
