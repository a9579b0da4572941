#!/usr/bin/env python3
"""Writes the dress-up pictures (assets/art/dressup/*.svg): the child, the clothes, the part
buttons, the locks, the popups' pictures and the four backdrops. Run from the repository root:
    python3 tools/art/dressup_art.py
The clothes are drawn from a few shapes in several colours, so the files stay consistent."""
import math
import os

OUT = os.path.join("assets", "art", "dressup")
O = "#5B3A29"  # outline


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#%02X%02X%02X" % tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


def shade(c):
    return mix(c, O, 0.25)


def st(w=6):
    return f'stroke="{O}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round"'


def hl(d, w=8, op=0.45):
    return f'<path d="{d}" fill="none" stroke="#FFFFFF" stroke-width="{w}" stroke-linecap="round" opacity="{op}"/>'


def svg(name, w, h, body):
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(body.strip() + "\n</svg>\n")


def star_points(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


def heart(cx, cy, s):
    return (f"M{cx} {cy + 0.9 * s} C{cx - 1.3 * s} {cy + 0.1 * s} {cx - 1.0 * s} {cy - 0.9 * s} {cx} {cy - 0.35 * s} "
            f"C{cx + 1.0 * s} {cy - 0.9 * s} {cx + 1.3 * s} {cy + 0.1 * s} {cx} {cy + 0.9 * s} Z")


def flower(cx, cy, r, petal, centre="#FFD84A"):
    out = []
    for i in range(5):
        a = math.radians(-90 + i * 72)
        out.append(f'<circle cx="{cx + r * math.cos(a):.1f}" cy="{cy + r * math.sin(a):.1f}" r="{r * 0.75:.1f}" fill="{petal}" {st(4)}/>')
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r * 0.6:.1f}" fill="{centre}" {st(4)}/>')
    return "\n".join(out)


# ---------------------------------------------------------------- hats, 240 x 160
def hat(kind, c):
    s = shade(c)
    if kind == "straw":
        return f'''
<ellipse cx="120" cy="122" rx="112" ry="28" fill="{c}" {st()}/>
<path d="M60 120 Q58 40 120 36 Q182 40 180 120 Z" fill="{c}" {st()}/>
<path d="M150 50 Q178 62 178 118 L150 118 Z" fill="{s}"/>
<path d="M62 100 L178 100 L179 118 L61 118 Z" fill="#E85D4A" {st(5)}/>
{flower(86, 100, 12, "#FFFFFF")}
{hl("M80 60 Q92 46 112 44")}'''
    if kind == "cap":
        return f'''
<path d="M120 130 L236 128 Q232 108 170 104 Z" fill="{s}" {st()}/>
<path d="M30 134 Q26 34 120 30 Q206 34 204 130 Z" fill="{c}" {st()}/>
<path d="M160 44 Q200 66 202 128 L172 128 Z" fill="{s}"/>
<path d="M120 32 L120 130" fill="none" stroke="{O}" stroke-width="4" opacity="0.5"/>
<circle cx="120" cy="30" r="10" fill="{c}" {st(5)}/>
<path d="M32 120 L204 120 L205 134 L30 134 Z" fill="#FFFFFF" {st(5)}/>
{hl("M52 80 Q62 52 92 44")}'''
    if kind == "crown":
        pts = "26,140 26,40 74,86 120,22 166,86 214,40 214,140"
        return f'''
<polygon points="{pts}" fill="{c}" {st()}/>
<polygon points="166,86 214,40 214,140 180,140" fill="{s}"/>
<rect x="22" y="112" width="196" height="34" rx="10" fill="{c}" {st()}/>
<circle cx="120" cy="22" r="12" fill="#F0625A" {st(5)}/>
<circle cx="26" cy="40" r="10" fill="#4DA8F0" {st(5)}/>
<circle cx="214" cy="40" r="10" fill="#4DA8F0" {st(5)}/>
<circle cx="72" cy="129" r="10" fill="#5CC86B" {st(4)}/>
<circle cx="120" cy="129" r="12" fill="#F0625A" {st(4)}/>
<circle cx="168" cy="129" r="10" fill="#A57BE0" {st(4)}/>
{hl("M40 104 L40 66")}'''
    if kind == "beanie":
        return f'''
<path d="M32 132 Q28 34 120 30 Q212 34 208 132 Z" fill="{c}" {st()}/>
<path d="M160 42 Q206 64 206 130 L176 130 Z" fill="{s}"/>
<rect x="24" y="108" width="192" height="42" rx="16" fill="{s}" {st()}/>
<path d="M56 112 L56 146 M88 112 L88 146 M120 112 L120 146 M152 112 L152 146 M184 112 L184 146" fill="none" stroke="{O}" stroke-width="4" opacity="0.45"/>
<circle cx="120" cy="26" r="20" fill="#FFFFFF" {st()}/>
{hl("M56 84 Q66 56 96 46")}'''
    if kind == "cowboy":
        return f'''
<path d="M8 104 Q30 146 120 146 Q210 146 232 104 Q200 124 120 124 Q40 124 8 104 Z" fill="{c}" {st()}/>
<path d="M62 122 Q56 40 84 30 Q102 26 120 44 Q138 26 156 30 Q184 40 178 122 Z" fill="{c}" {st()}/>
<path d="M150 36 Q180 46 176 120 L152 120 Z" fill="{s}"/>
<path d="M64 98 L176 98 L177 120 L63 120 Z" fill="#F4D35E" {st(5)}/>
<polygon points="{star_points(120, 109, 10, 4)}" fill="#FFFFFF" {st(3)}/>
{hl("M78 84 Q78 50 92 40")}'''
    if kind == "sun":
        return f'''
<ellipse cx="120" cy="116" rx="114" ry="34" fill="{c}" {st()}/>
<path d="M62 114 Q62 40 120 38 Q178 40 178 114 Z" fill="{c}" {st()}/>
<path d="M150 48 Q176 62 176 112 L150 112 Z" fill="{s}"/>
<path d="M64 96 L176 96 L177 112 L63 112 Z" fill="#FFFFFF" {st(5)}/>
{flower(158, 92, 15, "#FF8FA3")}
{flower(120, 58, 10, "#FFD84A", "#FFA53A")}
{hl("M80 66 Q92 48 110 46")}'''


# ---------------------------------------------------------------- glasses, 220 x 120
def glasses(kind, c):
    lens = "#CDEFFF"
    out = [f'<path d="M8 50 L30 46 M212 50 L190 46" fill="none" stroke="{O}" stroke-width="12" stroke-linecap="round"/>',
           f'<path d="M8 50 L30 46 M212 50 L190 46" fill="none" stroke="{c}" stroke-width="5" stroke-linecap="round"/>']
    bridge = f'<path d="M94 54 Q110 40 126 54" fill="none" stroke="{O}" stroke-width="12" stroke-linecap="round"/><path d="M94 54 Q110 40 126 54" fill="none" stroke="{c}" stroke-width="5" stroke-linecap="round"/>'
    if kind == "round":
        for cx in (58, 162):
            out.append(f'<circle cx="{cx}" cy="62" r="42" fill="{lens}" stroke="{O}" stroke-width="16"/>')
            out.append(f'<circle cx="{cx}" cy="62" r="42" fill="none" stroke="{c}" stroke-width="8"/>')
            out.append(hl(f"M{cx - 22} 50 Q{cx - 16} 38 {cx - 4} 36", 7, 0.7))
    elif kind == "heart":
        for cx in (58, 162):
            out.append(f'<path d="{heart(cx, 62, 44)}" fill="{mix(c, "#FFFFFF", 0.6)}" stroke="{O}" stroke-width="16" stroke-linejoin="round"/>')
            out.append(f'<path d="{heart(cx, 62, 44)}" fill="none" stroke="{c}" stroke-width="8" stroke-linejoin="round"/>')
            out.append(hl(f"M{cx - 30} 48 Q{cx - 26} 36 {cx - 14} 36", 7, 0.7))
    elif kind == "star":
        for cx in (58, 162):
            pts = star_points(cx, 64, 54, 26)
            out.append(f'<polygon points="{pts}" fill="{mix(c, "#FFFFFF", 0.55)}" stroke="{O}" stroke-width="14" stroke-linejoin="round"/>')
            out.append(f'<polygon points="{pts}" fill="none" stroke="{c}" stroke-width="7" stroke-linejoin="round"/>')
    elif kind == "sun":
        for cx in (58, 162):
            out.append(f'<rect x="{cx - 44}" y="28" width="88" height="70" rx="30" fill="#2E2A3A" stroke="{O}" stroke-width="14"/>')
            out.append(f'<rect x="{cx - 44}" y="28" width="88" height="70" rx="30" fill="none" stroke="{c}" stroke-width="7"/>')
            out.append(hl(f"M{cx - 26} 46 L{cx - 4} 46", 8, 0.5))
    elif kind == "square":
        for cx in (58, 162):
            out.append(f'<rect x="{cx - 42}" y="26" width="84" height="72" rx="14" fill="{lens}" stroke="{O}" stroke-width="16"/>')
            out.append(f'<rect x="{cx - 42}" y="26" width="84" height="72" rx="14" fill="none" stroke="{c}" stroke-width="8"/>')
            out.append(hl(f"M{cx - 24} 44 L{cx - 6} 40", 7, 0.7))
    elif kind == "goggles":
        out = [f'<rect x="6" y="46" width="208" height="26" rx="12" fill="{shade(c)}" {st(5)}/>']
        for cx in (62, 158):
            out.append(f'<ellipse cx="{cx}" cy="60" rx="50" ry="42" fill="{c}" {st()}/>')
            out.append(f'<ellipse cx="{cx}" cy="60" rx="34" ry="28" fill="{lens}" {st(5)}/>')
            out.append(hl(f"M{cx - 18} 48 Q{cx - 12} 40 {cx - 2} 40", 6, 0.8))
        return "\n".join(out)
    out.append(bridge)
    return "\n".join(out)


# ---------------------------------------------------------------- shirts, 260 x 230
SHIRT = "M92 10 L30 30 L4 96 L46 114 L50 96 L50 224 L210 224 L210 96 L214 114 L256 96 L230 30 L168 10 Q130 40 92 10 Z"


def shirt(kind, c):
    s = shade(c)
    deco = ""
    if kind == "star":
        deco = f'<polygon points="{star_points(130, 128, 40, 17)}" fill="#FFD84A" {st(5)}/>'
    elif kind == "stripes":
        deco = "\n".join(f'<rect x="50" y="{y}" width="160" height="18" fill="#FFFFFF" opacity="0.85"/>' for y in (70, 118, 166))
    elif kind == "heart":
        deco = f'<path d="{heart(130, 128, 34)}" fill="#F0625A" {st(5)}/>'
    elif kind == "dots":
        deco = "\n".join(f'<circle cx="{x}" cy="{y}" r="11" fill="#FFFFFF" opacity="0.9"/>' for x, y in
                         ((90, 70), (150, 80), (110, 120), (170, 140), (84, 170), (140, 186)))
    elif kind == "flower":
        deco = flower(130, 126, 18, "#FFFFFF", "#FFA53A")
    elif kind == "dungarees":
        deco = f'''<rect x="80" y="96" width="100" height="126" rx="8" fill="#4DA8F0" {st(5)}/>
<path d="M84 98 L78 34 M176 98 L182 34" fill="none" stroke="{O}" stroke-width="16" stroke-linecap="round"/>
<path d="M84 98 L78 34 M176 98 L182 34" fill="none" stroke="#4DA8F0" stroke-width="8" stroke-linecap="round"/>
<circle cx="92" cy="108" r="7" fill="#FFD84A" {st(3)}/><circle cx="168" cy="108" r="7" fill="#FFD84A" {st(3)}/>
<rect x="108" y="130" width="44" height="34" rx="6" fill="#5090C4" {st(4)}/>'''
    return f'''
<path d="{SHIRT}" fill="{c}" {st()}/>
<path d="M168 14 L230 34 L254 96 L216 110 L210 96 L210 222 L180 222 L180 30 Z" fill="{s}"/>
<path d="M92 10 Q130 40 168 10 Q130 28 92 10 Z" fill="{s}" {st(4)}/>
{deco}
{hl("M40 46 L22 90")}
{hl("M78 104 L78 190", 9, 0.35)}'''


# ---------------------------------------------------------------- trousers, 220 x 250
def trousers(kind, c):
    s = shade(c)
    if kind == "skirt":
        return f'''
<rect x="36" y="8" width="148" height="26" rx="8" fill="{s}" {st()}/>
<path d="M40 32 L180 32 L214 170 Q110 190 6 170 Z" fill="{c}" {st()}/>
<path d="M140 34 L170 34 L212 168 L176 174 Z" fill="{s}"/>
<path d="M60 60 L40 160 M110 60 L110 176 M160 60 L180 160" fill="none" stroke="{O}" stroke-width="4" opacity="0.35"/>
{flower(70, 140, 10, "#FFFFFF")}{flower(150, 120, 10, "#FFFFFF")}
{hl("M58 52 L30 150")}'''
    short = kind in ("shorts", "stripes")
    bottom = 140 if short else 244
    legs = f"M40 8 L180 8 L184 {bottom} L118 {bottom} L110 60 L102 {bottom} L36 {bottom} Z"
    out = [f'<path d="{legs}" fill="{c}" {st()}/>',
           f'<path d="M150 10 L180 10 L184 {bottom - 2} L156 {bottom - 2} Z" fill="{s}"/>',
           f'<rect x="38" y="6" width="144" height="24" rx="8" fill="{s}" {st(5)}/>',
           f'<circle cx="110" cy="18" r="6" fill="#FFD84A" {st(3)}/>']
    if kind == "jeans":
        out.append(f'<path d="M56 34 Q60 64 86 64 M164 34 Q160 64 134 64" fill="none" stroke="#FFD84A" stroke-width="4" stroke-dasharray="8 7"/>')
        out.append(f'<path d="M36 {bottom - 22} L102 {bottom - 22} M118 {bottom - 22} L184 {bottom - 22}" fill="none" stroke="{O}" stroke-width="4" opacity="0.4"/>')
    if kind == "stripes":
        out += [f'<rect x="{x}" y="34" width="14" height="{bottom - 38}" fill="#FFFFFF" opacity="0.8"/>' for x in (52, 80, 128, 158)]
    if kind == "patches":
        out.append(f'<rect x="50" y="150" width="40" height="40" rx="8" fill="#FFD84A" {st(4)}/>')
        out.append(f'<path d="{heart(152, 176, 18)}" fill="#FF8FA3" {st(4)}/>')
    out.append(hl(f"M54 44 L52 {bottom - 30}"))
    return "\n".join(out)


# ---------------------------------------------------------------- shoes, 260 x 120 (feet at x 80 and 180)
def shoes(kind, c):
    s = shade(c)
    out = []
    for fx, flip in ((80, -1), (180, 1)):
        toe = fx + 40 * flip
        heel = fx - 30 * flip
        if kind in ("boots", "wellies", "frog"):
            top = 8 if kind != "boots" else 18
            d = f"M{heel} {top} L{fx + 26 * flip} {top} L{fx + 26 * flip} 64 Q{toe + 14 * flip} 70 {toe + 12 * flip} 100 L{heel} 100 Z"
            out.append(f'<path d="{d}" fill="{c}" {st()}/>')
            out.append(f'<rect x="{min(heel, toe + 12 * flip) - 2}" y="96" width="{abs(toe + 12 * flip - heel) + 4}" height="16" rx="7" fill="{s}" {st(5)}/>')
            if kind == "wellies":
                out.append(f'<rect x="{min(heel, fx + 26 * flip)}" y="{top}" width="56" height="16" rx="6" fill="{s}" {st(4)}/>')
            if kind == "frog":
                out.append(f'<circle cx="{fx + 30 * flip}" cy="62" r="11" fill="#FFFFFF" {st(4)}/><circle cx="{fx + 30 * flip}" cy="62" r="5" fill="{O}"/>')
            if kind == "boots":
                out.append(f'<path d="M{fx - 10} 34 L{fx + 14} 30 M{fx - 10} 50 L{fx + 14} 46" fill="none" stroke="#F4D35E" stroke-width="5" stroke-linecap="round"/>')
            out.append(hl(f"M{fx - 18} 24 L{fx - 18} 80", 7, 0.4))
        else:
            d = f"M{heel} 50 Q{fx} 34 {fx + 14 * flip} 52 Q{toe + 16 * flip} 58 {toe + 14 * flip} 100 L{heel} 100 Z"
            out.append(f'<path d="{d}" fill="{c}" {st()}/>')
            if kind == "sneakers":
                out.append(f'<rect x="{min(heel, toe + 14 * flip) - 4}" y="90" width="{abs(toe + 14 * flip - heel) + 8}" height="20" rx="9" fill="#FFFFFF" {st(5)}/>')
                out.append(f'<path d="M{fx - 6} 56 L{fx + 16 * flip + 6} 62 M{fx - 8} 70 L{fx + 16 * flip + 4} 76" fill="none" stroke="#FFFFFF" stroke-width="5" stroke-linecap="round"/>')
            else:
                out.append(f'<rect x="{min(heel, toe + 14 * flip) - 2}" y="94" width="{abs(toe + 14 * flip - heel) + 4}" height="14" rx="6" fill="{s}" {st(4)}/>')
                out.append(f'<path d="M{fx - 8} 52 Q{fx} 40 {fx + 8} 52 Q{fx} 64 {fx - 8} 52 Z" fill="#FFFFFF" {st(3)}/>')
            out.append(hl(f"M{heel + 10 * flip} 72 Q{fx} 56 {fx + 10 * flip} 60", 6, 0.45))
    return "\n".join(out)


ITEMS = [
    ("hat", 240, 160, hat, [("straw", "#F4D35E"), ("cap", "#E85D4A"), ("crown", "#FFD84A"),
                            ("beanie", "#A57BE0"), ("cowboy", "#B8743A"), ("sun", "#FFB3C7")]),
    ("glasses", 220, 120, glasses, [("round", "#5B3A29"), ("heart", "#FF8FA3"), ("star", "#FFD84A"),
                                    ("sun", "#4DA8F0"), ("square", "#5CC86B"), ("goggles", "#FFA53A")]),
    ("shirt", 260, 230, shirt, [("plain", "#E85D4A"), ("star", "#4DA8F0"), ("stripes", "#5CC86B"),
                                ("heart", "#FFFFFF"), ("dots", "#A57BE0"), ("dungarees", "#FFD84A")]),
    ("trousers", 220, 250, trousers, [("jeans", "#4D7FC4"), ("shorts", "#F0625A"), ("long", "#5CC86B"),
                                      ("skirt", "#FF8FA3"), ("patches", "#A57BE0"), ("stripes", "#FFA53A")]),
    ("shoes", 260, 120, shoes, [("boots", "#E85D4A"), ("wellies", "#FFD84A"), ("sneakers", "#4DA8F0"),
                                ("ballet", "#FF8FA3"), ("boots", "#B8743A"), ("frog", "#5CC86B")]),
]


def items():
    n = 0
    for part, w, h, fn, variants in ITEMS:
        for kind, colour in variants:
            svg(f"item_{n}", w, h, fn(kind, colour))
            n += 1
        # The part button: the first item of the part on a round card.
        k, colour = variants[1]
        scale = min(140 / w, 140 / h)
        body = fn(k, colour)
        tx, ty = 90 - w * scale / 2, 90 - h * scale / 2
        card = {"hat": "#FFE08A", "glasses": "#CDEFFF", "shirt": "#FFD6E0", "trousers": "#D9F2C4", "shoes": "#E6D8FA"}[part]
        svg(f"part_{part}", 180, 180, f'''
<circle cx="92" cy="96" r="84" fill="#000000" fill-opacity="0.13"/>
<circle cx="90" cy="90" r="84" fill="{card}" {st()}/>
{hl("M36 62 Q46 36 74 24", 9, 0.5)}
<g transform="translate({tx:.1f} {ty:.1f}) scale({scale:.3f})">
{body}
</g>''')


# ---------------------------------------------------------------- the child, 360 x 820
def model():
    skin, skin_s = "#F6C9A0", shade("#F6C9A0")
    hair = "#8E5A3C"
    svg("model", 360, 820, f'''
<ellipse cx="180" cy="808" rx="150" ry="10" fill="#000000" fill-opacity="0.13"/>
<path d="M130 560 L130 760 M230 560 L230 760" fill="none" stroke="{O}" stroke-width="62" stroke-linecap="round"/>
<path d="M130 560 L130 760 M230 560 L230 760" fill="none" stroke="{skin}" stroke-width="50" stroke-linecap="round"/>
<ellipse cx="122" cy="778" rx="40" ry="22" fill="{skin}" {st()}/>
<ellipse cx="238" cy="778" rx="40" ry="22" fill="{skin}" {st()}/>
<path d="M100 292 L62 470 M260 292 L298 470" fill="none" stroke="{O}" stroke-width="52" stroke-linecap="round"/>
<path d="M100 292 L62 470 M260 292 L298 470" fill="none" stroke="{skin}" stroke-width="40" stroke-linecap="round"/>
<circle cx="60" cy="486" r="26" fill="{skin}" {st()}/>
<circle cx="300" cy="486" r="26" fill="{skin}" {st()}/>
<path d="M104 264 Q180 240 256 264 L250 488 L110 488 Z" fill="#FFFFFF" {st()}/>
<path d="M226 256 L256 264 L250 488 L224 488 Z" fill="#E8E4DA"/>
<path d="M114 478 L246 478 L250 580 L186 580 L180 540 L174 580 L110 580 Z" fill="#9AA5B1" {st()}/>
<rect x="150" y="226" width="60" height="44" rx="16" fill="{skin}" {st()}/>
<path d="M150 250 Q180 272 210 250" fill="none" stroke="{skin_s}" stroke-width="10" stroke-linecap="round"/>
<circle cx="180" cy="160" r="98" fill="{skin}" {st()}/>
<path d="M236 90 Q282 150 250 226 Q240 232 232 222 Q262 160 236 90 Z" fill="{skin_s}" opacity="0.7"/>
<ellipse cx="82" cy="168" rx="16" ry="22" fill="{skin}" {st()}/>
<ellipse cx="278" cy="168" rx="16" ry="22" fill="{skin}" {st()}/>
<path d="M84 150 Q70 52 180 52 Q292 52 276 150 Q262 104 230 96 Q200 118 150 106 Q112 100 84 150 Z" fill="{hair}" {st()}/>
<path d="M120 76 Q150 60 184 62" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round" opacity="0.35"/>
<ellipse cx="142" cy="158" rx="18" ry="21" fill="#FFFFFF" {st(4)}/>
<ellipse cx="218" cy="158" rx="18" ry="21" fill="#FFFFFF" {st(4)}/>
<circle cx="145" cy="162" r="10" fill="{O}"/><circle cx="221" cy="162" r="10" fill="{O}"/>
<circle cx="149" cy="157" r="4" fill="#FFFFFF"/><circle cx="225" cy="157" r="4" fill="#FFFFFF"/>
<circle cx="120" cy="200" r="15" fill="#FF8FA3" opacity="0.5"/><circle cx="240" cy="200" r="15" fill="#FF8FA3" opacity="0.5"/>
<path d="M150 206 Q180 234 210 206" fill="none" stroke="{O}" stroke-width="7" stroke-linecap="round"/>
<path d="M120 110 Q108 130 110 150" fill="none" stroke="#FFFFFF" stroke-width="8" stroke-linecap="round" opacity="0.3"/>''')


# ---------------------------------------------------------------- locks, buttons, popups
def ui():
    padlock = lambda cx, cy, k: f'''
<path d="M{cx - 26 * k} {cy} L{cx - 26 * k} {cy - 22 * k} Q{cx - 26 * k} {cy - 54 * k} {cx} {cy - 54 * k} Q{cx + 26 * k} {cy - 54 * k} {cx + 26 * k} {cy - 22 * k} L{cx + 26 * k} {cy}" fill="none" stroke="{O}" stroke-width="{22 * k:.1f}" stroke-linecap="round"/>
<path d="M{cx - 26 * k} {cy} L{cx - 26 * k} {cy - 22 * k} Q{cx - 26 * k} {cy - 54 * k} {cx} {cy - 54 * k} Q{cx + 26 * k} {cy - 54 * k} {cx + 26 * k} {cy - 22 * k} L{cx + 26 * k} {cy}" fill="none" stroke="#9AA5B1" stroke-width="{10 * k:.1f}" stroke-linecap="round"/>
<rect x="{cx - 46 * k}" y="{cy - 8 * k}" width="{92 * k}" height="{72 * k}" rx="{16 * k}" fill="#FFD84A" {st()}/>
<rect x="{cx + 14 * k}" y="{cy - 4 * k}" width="{28 * k}" height="{64 * k}" rx="{10 * k}" fill="{shade("#FFD84A")}"/>
<circle cx="{cx}" cy="{cy + 20 * k}" r="{10 * k}" fill="{O}"/><rect x="{cx - 5 * k}" y="{cy + 22 * k}" width="{10 * k}" height="{24 * k}" rx="{4 * k}" fill="{O}"/>
{hl(f"M{cx - 32 * k} {cy + 6 * k} L{cx - 32 * k} {cy + 44 * k}", 7, 0.5)}'''
    # video lock marker: a padlock on a film badge with a play triangle
    svg("lock_video", 160, 160, f'''
<circle cx="82" cy="86" r="74" fill="#000000" fill-opacity="0.13"/>
<circle cx="80" cy="80" r="74" fill="#FFFFFF" fill-opacity="0.75" {st()}/>
{padlock(80, 84, 1.0)}
<circle cx="124" cy="124" r="30" fill="#F0625A" {st()}/>
<polygon points="115,110 115,138 140,124" fill="#FFFFFF" {st(3)}/>''')
    # coin lock button: a padlock over a white pill where the game writes the price
    svg("lock_coin", 160, 160, f'''
<rect x="9" y="12" width="146" height="144" rx="34" fill="#000000" fill-opacity="0.13"/>
<rect x="6" y="6" width="146" height="144" rx="34" fill="#FFF4DC" fill-opacity="0.92" {st()}/>
{padlock(80, 64, 0.72)}
<rect x="18" y="106" width="124" height="40" rx="20" fill="#FFFFFF" {st(5)}/>''')
    # the video lock made by the lock manager (drawn 1.5 times its size)
    svg("lock_video_badge", 100, 100, f'''
<circle cx="51" cy="53" r="45" fill="#000000" fill-opacity="0.13"/>
<circle cx="50" cy="50" r="45" fill="#FFFFFF" fill-opacity="0.8" stroke="{O}" stroke-width="4"/>
{padlock(46, 52, 0.55)}
<circle cx="74" cy="74" r="19" fill="#F0625A" stroke="{O}" stroke-width="4"/>
<polygon points="68,65 68,83 84,74" fill="#FFFFFF"/>''')
    # the backdrop button frame
    svg("backdrop_frame", 220, 140, f'''
<rect x="5" y="5" width="210" height="130" rx="22" fill="none" {st(8)}/>''')
    # hold-to-confirm buttons: the buy button (coin and tick) and the watch button (play)
    svg("btn_buy", 240, 240, f'''
<circle cx="124" cy="126" r="110" fill="#000000" fill-opacity="0.13"/>
<circle cx="120" cy="120" r="110" fill="#5CC86B" {st()}/>
<path d="M170 40 Q226 90 200 170 Q160 226 100 226 Q190 190 170 40 Z" fill="{shade("#5CC86B")}" opacity="0.6"/>
<circle cx="104" cy="106" r="48" fill="#FFD84A" {st()}/>
<polygon points="{star_points(104, 108, 26, 11)}" fill="#FFC21A" {st(4)}/>
<path d="M120 160 L146 186 L196 128" fill="none" stroke="{O}" stroke-width="30" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M120 160 L146 186 L196 128" fill="none" stroke="#FFFFFF" stroke-width="18" stroke-linecap="round" stroke-linejoin="round"/>
{hl("M46 90 Q58 52 94 34", 10, 0.45)}''')
    svg("btn_watch", 240, 240, f'''
<circle cx="124" cy="126" r="110" fill="#000000" fill-opacity="0.13"/>
<circle cx="120" cy="120" r="110" fill="#5CC86B" {st()}/>
<path d="M170 40 Q226 90 200 170 Q160 226 100 226 Q190 190 170 40 Z" fill="{shade("#5CC86B")}" opacity="0.6"/>
<path d="M92 66 L92 174 L180 120 Z" fill="#FFFFFF" {st(8)}/>
{hl("M46 90 Q58 52 94 34", 10, 0.45)}''')
    # the filling disc over a held button (filled from the bottom by the game)
    svg("hold_fill", 240, 240, '<circle cx="120" cy="120" r="106" fill="#FFFFFF"/>')
    # popup pictures: a video screen, a sleeping video screen (no video now), an empty purse
    tv = lambda face: f'''
<rect x="14" y="40" width="232" height="170" rx="30" fill="#000000" fill-opacity="0.13"/>
<path d="M90 30 L130 62 L170 30" fill="none" stroke="{O}" stroke-width="8" stroke-linecap="round"/>
<rect x="10" y="56" width="240" height="170" rx="30" fill="#4DA8F0" {st()}/>
<rect x="34" y="78" width="192" height="126" rx="18" fill="#CDEFFF" {st(5)}/>
{face}'''
    svg("video_ready", 260, 240, tv(f'<polygon points="108,104 108,178 168,141" fill="#F0625A" {st(6)}/>'))
    svg("video_none", 260, 240, tv(f'''<path d="M90 138 Q104 126 118 138 M142 138 Q156 126 170 138" fill="none" stroke="{O}" stroke-width="7" stroke-linecap="round"/>
<path d="M112 172 Q130 164 148 172" fill="none" stroke="{O}" stroke-width="6" stroke-linecap="round"/>
<path d="M188 100 L204 100 L188 116 L204 116 M206 82 L216 82 L206 92 L216 92" fill="none" stroke="{O}" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>'''))
    svg("purse_empty", 260, 240, f'''
<ellipse cx="130" cy="226" rx="110" ry="10" fill="#000000" fill-opacity="0.13"/>
<path d="M40 96 Q30 220 130 220 Q230 220 220 96 Z" fill="#E0A060" {st()}/>
<path d="M180 100 Q218 110 214 160 Q206 210 150 218 Q200 180 180 100 Z" fill="#B8743A" opacity="0.7"/>
<rect x="30" y="80" width="200" height="34" rx="14" fill="#B8743A" {st()}/>
<circle cx="130" cy="97" r="12" fill="#FFD84A" {st(4)}/>
<circle cx="196" cy="48" r="34" fill="#FFD84A" {st()}/>
<path d="M172 24 L220 72 M220 24 L172 72" fill="none" stroke="#F0625A" stroke-width="12" stroke-linecap="round"/>
{hl("M60 130 Q58 170 80 196", 9, 0.4)}''')
    # the wardrobe board behind the clothes
    svg("wardrobe", 860, 560, f'''
<rect x="12" y="16" width="844" height="540" rx="44" fill="#000000" fill-opacity="0.13"/>
<rect x="6" y="6" width="844" height="540" rx="44" fill="#E0A060" {st(8)}/>
<rect x="34" y="32" width="788" height="488" rx="30" fill="#FFF4DC" {st(6)}/>
<path d="M40 120 L816 120" fill="none" stroke="#B8743A" stroke-width="10" stroke-linecap="round" opacity="0.5"/>
{hl("M70 48 L380 48", 10, 0.5)}''')


# ---------------------------------------------------------------- backdrops, 1920 x 1080
def backdrops():
    hills = lambda c1, c2: f'''
<path d="M0 700 Q300 600 640 680 Q980 760 1320 660 Q1640 580 1920 660 L1920 1080 L0 1080 Z" fill="{c1}"/>
<path d="M0 820 Q420 740 900 800 Q1400 860 1920 780 L1920 1080 L0 1080 Z" fill="{c2}" stroke="{O}" stroke-width="8" stroke-opacity="0.0"/>'''
    cloud = lambda x, y, k: f'''<g transform="translate({x} {y}) scale({k})"><path d="M0 60 Q0 20 40 24 Q56 -10 100 4 Q140 -12 160 30 Q200 30 196 64 Q196 90 160 90 L30 90 Q0 90 0 60 Z" fill="#FFFFFF" {st(6)}/></g>'''
    svg("bg_garden", 1920, 1080, f'''
<rect x="0" y="0" width="1920" height="1080" fill="#CDEFFF"/>
<circle cx="880" cy="270" r="75" fill="#FFD84A" {st(8)}/>
{cloud(220, 140, 1.4)}{cloud(1100, 90, 1.1)}
{hills("#A8E07A", "#7CCF5B")}
<path d="M0 760 L1920 760" fill="none" stroke="#E0A060" stroke-width="18"/>
{"".join(f'<rect x="{x}" y="690" width="34" height="120" rx="10" fill="#E0A060" {st(6)}/>' for x in range(40, 1920, 160))}
{"".join(flower(x, y, 16, c) for x, y, c in ((140, 930, "#FF8FA3"), (420, 990, "#FFFFFF"), (1500, 960, "#A57BE0"), (1800, 1010, "#FF8FA3"), (1150, 1020, "#FFD84A")))}''')
    svg("bg_beach", 1920, 1080, f'''
<rect x="0" y="0" width="1920" height="1080" fill="#8FD3FF"/>
<circle cx="300" cy="210" r="100" fill="#FFD84A" {st(8)}/>
{cloud(1300, 120, 1.3)}
<rect x="0" y="560" width="1920" height="240" fill="#4DA8F0"/>
<path d="M0 600 Q120 580 240 600 Q360 620 480 600 Q600 580 720 600 Q840 620 960 600 Q1080 580 1200 600 Q1320 620 1440 600 Q1560 580 1680 600 Q1800 620 1920 600" fill="none" stroke="#FFFFFF" stroke-width="10" opacity="0.6"/>
<path d="M0 760 Q480 700 960 740 Q1440 780 1920 720 L1920 1080 L0 1080 Z" fill="#F4D35E"/>
<path d="M1640 1000 L1660 640" fill="none" stroke="{O}" stroke-width="44" stroke-linecap="round"/>
<path d="M1640 1000 L1660 640" fill="none" stroke="#B8743A" stroke-width="30" stroke-linecap="round"/>
{"".join(f'<ellipse cx="{1660 + 110 * math.cos(math.radians(a)):.0f}" cy="{640 + 50 * math.sin(math.radians(a)):.0f}" rx="120" ry="34" transform="rotate({a} {1660 + 110 * math.cos(math.radians(a)):.0f} {640 + 50 * math.sin(math.radians(a)):.0f})" fill="#5DB246" {st(6)}/>' for a in (-160, -120, -60, -20, 20))}
<polygon points="{star_points(220, 960, 44, 20)}" fill="#FFA53A" {st(6)}/>
<path d="M360 1010 Q400 940 440 1010 Z" fill="#FFB3C7" {st(6)}/>''')
    svg("bg_snow", 1920, 1080, f'''
<rect x="0" y="0" width="1920" height="1080" fill="#CDEFFF"/>
{cloud(300, 110, 1.2)}{cloud(1400, 150, 1.4)}
{hills("#FFFFFF", "#EAF6FF")}
{"".join(f'<polygon points="{x},{y - 220} {x - 90},{y} {x + 90},{y}" fill="#4FA83D" {st(8)}/><rect x="{x - 16}" y="{y}" width="32" height="50" fill="#B8743A" {st(6)}/>' for x, y in ((160, 760), (1780, 740), (1600, 800)))}
{"".join(f'<circle cx="{x}" cy="{y}" r="18" fill="#FFFFFF" {st(4)}/>' for x, y in ((520, 300), (700, 180), (1000, 260), (1220, 380), (860, 420), (420, 520), (1540, 480), (1700, 320)))}''')
    svg("bg_night", 1920, 1080, f'''
<rect x="0" y="0" width="1920" height="1080" fill="#2E3A6E"/>
<path d="M1660 120 Q1560 200 1600 320 Q1660 420 1780 390 Q1660 360 1650 260 Q1640 170 1660 120 Z" fill="#FFF4DC" {st(8)}/>
{"".join(f'<polygon points="{star_points(x, y, r, r * 0.45)}" fill="#FFD84A" {st(4)}/>' for x, y, r in ((200, 160, 28), (520, 300, 20), (860, 140, 26), (1180, 260, 22), (1400, 120, 18), (340, 480, 16), (1500, 460, 20), (700, 520, 14)))}
<path d="M0 720 Q300 620 640 700 Q980 780 1320 680 Q1640 600 1920 680 L1920 1080 L0 1080 Z" fill="#3E6B4A"/>
<path d="M0 840 Q420 760 900 820 Q1400 880 1920 800 L1920 1080 L0 1080 Z" fill="#2F5A3C"/>''')


if __name__ == "__main__":
    items()
    model()
    ui()
    backdrops()
