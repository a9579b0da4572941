# The vegetable field's 24 growth pictures: four crops (carrot, tomato, pumpkin, corn) in six stages.
import os, sys; sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from svg import *

W, H = 300, 340
GREEN, DGREEN, LEAF = '#7CCF5B', '#5DB246', '#4FA83D'
SOIL, DSOIL = '#C98A4B', '#9C6432'

def soil(holes=True, seeds=None):
    out = [ellipse(150, 296, 140, 38, DSOIL, 6),
           path('M14,292 Q40,262 150,260 Q260,262 286,292 Q262,300 150,302 Q38,300 14,292 Z', SOIL, 0),
           line('M60,286 Q100,276 140,282', DSOIL, 4), line('M170,280 Q210,274 244,284', DSOIL, 4),
           hl(90, 272, 30, 6, -4, 0.35),
           ellipse(150, 296, 140, 38, 'none', 6)]
    if holes:
        for x in (95, 150, 205):
            out.append(ellipse(x, 292, 16, 7, '#7A4E28', 0))
            if seeds:
                out.append(ellipse(x, 290, 6, 4, seeds, 3))
    return ''.join(out)

def stem(x0, y0, x1, y1, bend=0, w=8, color=DGREEN):
    return oline(f'M{x0},{y0} Q{(x0+x1)/2+bend},{(y0+y1)/2} {x1},{y1}', color, w, w + 8)

# ---------------------------------------------------------------- carrot
def carrot_fronds(scale, colour=GREEN, shade=DGREEN, droop=0):
    out = []
    base = (150, 270)
    n = 3 if scale < 0.5 else 5
    angles = [-40, -15, 10, 35, -60, 55][:n] if n == 5 else [-25, 0, 25]
    if n == 5: angles = [-50, -22, 0, 22, 50]
    for a in angles:
        L = 200 * scale * (1 - abs(a) / 160)
        a2 = a + (droop if a >= 0 else -droop)
        r = math.radians(a2)
        tx, ty = base[0] + math.sin(r) * L, base[1] - math.cos(r) * L
        out.append(oline(f'M{base[0]},{base[1]} Q{base[0] + math.sin(r)*L*0.4 + (a2/8)},{base[1] - math.cos(r)*L*0.6} {tx:.1f},{ty:.1f}', shade, 5, 11))
        # feathery leaflets along the stem
        for t in (0.45, 0.7, 0.95):
            px, py = base[0] + math.sin(r) * L * t, base[1] - math.cos(r) * L * t
            sz = 34 * scale + 8
            out.append(leaf(px, py, sz, sz * 0.35, a2 - 40, colour, shade, 4))
            out.append(leaf(px, py, sz, sz * 0.35, a2 + 40, colour, shade, 4))
        out.append(leaf(tx, ty, 30 * scale + 8, 10 * scale + 3, a2, colour, shade, 4))
    return ''.join(out)

def carrot_top(x, y, r):
    return (path(f'M{x-r},{y} Q{x-r},{y-r*1.2} {x},{y-r*1.25} Q{x+r},{y-r*1.2} {x+r},{y} Q{x},{y+r*0.5} {x-r},{y} Z', '#FFA53A', 5) +
            path(f'M{x+r*0.3},{y-r*1.1} Q{x+r},{y-r*0.9} {x+r},{y} Q{x+r*0.5},{y+r*0.3} {x+r*0.2},{y+r*0.2} Z', '#E07A1F', 0) +
            line(f'M{x-r*0.6},{y-r*0.5} L{x-r*0.1},{y-r*0.55}', '#E07A1F', 3) +
            hl(x - r*0.45, y - r*0.85, r*0.25, r*0.12, -20, 0.5) +
            path(f'M{x-r},{y} Q{x-r},{y-r*1.2} {x},{y-r*1.25} Q{x+r},{y-r*1.2} {x+r},{y} Q{x},{y+r*0.5} {x-r},{y} Z', 'none', 5))

def carrot(stage):
    if stage == 0: return soil(True, None)
    if stage == 1: return soil(False) + carrot_fronds(0.35)
    if stage == 2: return soil(False) + carrot_fronds(0.6)
    if stage == 3: return soil(False) + carrot_fronds(1.0)
    if stage == 4:
        return soil(False) + carrot_fronds(1.0) + carrot_top(100, 288, 32) + carrot_top(200, 288, 32) + carrot_top(150, 294, 38)
    # harvested: empty holes, a few wilted fronds lying on the soil
    return soil(True, None) + g(carrot_fronds(0.45, '#C9C46A', '#A8A050', 30), 'translate(20 30)')

# ---------------------------------------------------------------- tomato
def tomato_fruit(x, y, r, ripe=True):
    c, sh = ('#F0625A', '#C0443A') if ripe else ('#A8E07A', '#7CCF5B')
    out = circle(x, y, r, c, 5)
    out += path(f'M{x+r*0.2},{y-r*0.95} A{r},{r} 0 0 1 {x+r*0.2},{y+r*0.95} A{r*0.8},{r} 0 0 0 {x+r*0.2},{y-r*0.95} Z', sh, 0)
    out += hl(x - r*0.4, y - r*0.4, r*0.3, r*0.18, -35, 0.5)
    out += circle(x, y, r, 'none', 5)
    pts = ' '.join(star(x, y - r*0.85, r*0.55, r*0.2, 5))
    out += f'<polygon points="{pts}" fill="{LEAF}"{st(4)}/>'
    return out

def tomato_plant(scale, fruits=None, ripe=False, wilt=False):
    colour, shade = (GREEN, DGREEN) if not wilt else ('#C9C46A', '#A8A050')
    out = []
    top = 270 - 200 * scale
    if scale > 0.7:
        out.append(rect(210, top - 10, 14, 280 - top, 6, '#E0A060', 5))  # the stake
        out.append(line(f'M203,{top+60} L231,{top+60}', O, 5))
    out.append(stem(150, 272, 150, top, 12 * scale, 9))
    for i, (t, side) in enumerate([(0.3, -1), (0.45, 1), (0.62, -1), (0.78, 1), (0.95, -1)][: max(2, int(5 * scale))]):
        y = 272 - (272 - top) * t
        a = side * (70 if not wilt else 110)
        out.append(leaf(150, y, 70 * scale + 20, 22 * scale + 7, a, colour, shade, 5))
        out.append(leaf(150, y, 50 * scale + 14, 16 * scale + 6, a - side * 35, colour, shade, 5))
    out.append(leaf(150, top + 4, 44 * scale + 14, 16 * scale + 5, -10, colour, shade, 5))
    for (x, y, r) in fruits or []:
        out.append(tomato_fruit(x, y, r, ripe))
    return ''.join(out)

def tomato(stage):
    if stage == 0: return soil(True, '#FFF4DC')
    if stage == 1: return soil(False) + tomato_plant(0.3)
    if stage == 2: return soil(False) + tomato_plant(0.6)
    fr = [(112, 165, 26), (188, 140, 24), (122, 100, 22), (180, 215, 24)]
    if stage == 3: return soil(False) + tomato_plant(1.0, [(x, y, r * 0.7) for x, y, r in fr[:3]], False)
    if stage == 4: return soil(False) + tomato_plant(1.0, fr, True)
    return soil(False) + tomato_plant(0.95, None, False, True)

# ---------------------------------------------------------------- pumpkin
def pumpkin_leaf(x, y, r, colour=GREEN, shade=DGREEN):
    d = (f'M{x},{y+r} C{x-r*0.6},{y+r*0.8} {x-r*1.2},{y+r*0.3} {x-r*1.0},{y-r*0.2} '
         f'C{x-r*1.1},{y-r*0.7} {x-r*0.5},{y-r*1.1} {x},{y-r*0.8} '
         f'C{x+r*0.5},{y-r*1.1} {x+r*1.1},{y-r*0.7} {x+r*1.0},{y-r*0.2} '
         f'C{x+r*1.2},{y+r*0.3} {x+r*0.6},{y+r*0.8} {x},{y+r} Z')
    return (path(d, colour, 5) + path(f'M{x+r*0.1},{y-r*0.8} C{x+r*0.5},{y-r*1.1} {x+r*1.1},{y-r*0.7} {x+r},{y-r*0.2} C{x+r*1.2},{y+r*0.3} {x+r*0.6},{y+r*0.8} {x},{y+r} Z', shade, 0) +
            line(f'M{x},{y+r*0.9} L{x},{y-r*0.5} M{x},{y+r*0.3} L{x-r*0.6},{y-r*0.2} M{x},{y+r*0.3} L{x+r*0.6},{y-r*0.2}', shade, 4) +
            hl(x - r*0.45, y - r*0.45, r*0.22, r*0.12, -30, 0.4) + path(d, 'none', 5))

def pumpkin_fruit(x, y, rx, ry, ripe=True):
    c, mid, sh = ('#FFA53A', '#FFB95E', '#E07A1F') if ripe else ('#A8E07A', '#C4EC9A', '#7CCF5B')
    out = ellipse(x, y, rx, ry, sh, 5)
    out += ellipse(x, y, rx * 0.62, ry * 0.95, c, 5)
    out += ellipse(x, y, rx * 0.22, ry * 0.9, mid, 5)
    out += hl(x - rx * 0.35, y - ry * 0.45, rx * 0.12, ry * 0.22, 20, 0.45)
    out += path(f'M{x-4},{y-ry*0.85} Q{x-6},{y-ry*1.35} {x+10},{y-ry*1.4} L{x+10},{y-ry*0.85} Z', '#8E5A3C', 5)
    return out

def pumpkin_plant(scale, fruit=None, wilt=False):
    colour, shade = (GREEN, DGREEN) if not wilt else ('#C9C46A', '#A8A050')
    out = []
    out.append(oline('M150,272 Q120,240 80,250 Q40,258 30,230', shade, 6, 13) if scale > 0.5 else '')
    out.append(oline('M150,272 Q190,236 228,246 Q262,254 270,226', shade, 6, 13) if scale > 0.5 else '')
    out.append(line('M30,230 q-10,-14 4,-22 q12,-4 8,10', O, 4) if scale > 0.5 else '')
    out.append(stem(150, 272, 150, 272 - 150 * scale, -8, 8, shade))
    if scale < 0.5:
        out.append(leaf(150, 272 - 150 * scale, 40, 22, -55, colour, shade, 5) + leaf(150, 272 - 150 * scale, 40, 22, 55, colour, shade, 5))
    else:
        r = 58 * scale
        for (x, y, s) in [(70, 200, 0.85), (230, 196, 0.85), (150, 272 - 150 * scale, 1.0)]:
            out.append(pumpkin_leaf(x, y - 10, r * s, colour, shade))
    if fruit:
        out.append(fruit)
    return ''.join(out)

def pumpkin(stage):
    if stage == 0: return soil(True, '#FDFBF5')
    if stage == 1: return soil(False) + pumpkin_plant(0.35)
    if stage == 2: return soil(False) + pumpkin_plant(0.7)
    if stage == 3: return soil(False) + pumpkin_plant(1.0, pumpkin_fruit(150, 250, 60, 42, False))
    if stage == 4: return soil(False) + pumpkin_plant(1.0, pumpkin_fruit(150, 236, 100, 70, True))
    return soil(False) + pumpkin_plant(0.8, None, True)

# ---------------------------------------------------------------- corn
def corn_cob(x, y, h, ripe=True):
    out = []
    if ripe:
        out.append(path(f'M{x},{y-h*0.5} Q{x+h*0.3},{y-h*0.4} {x+h*0.28},{y} Q{x+h*0.25},{y+h*0.4} {x},{y+h*0.5} Q{x-h*0.25},{y+h*0.4} {x-h*0.28},{y} Q{x-h*0.3},{y-h*0.4} {x},{y-h*0.5} Z', '#FFD84A', 5))
        for row in range(5):
            yy = y - h * 0.32 + row * h * 0.16
            for col in (-1, 0, 1):
                out.append(rect(x + col * h * 0.12 - h * 0.05, yy - h * 0.05, h * 0.1, h * 0.1, 3, '#FFC21A', 0))
        out.append(hl(x - h * 0.12, y - h * 0.25, h * 0.05, h * 0.1, 0, 0.5))
        out.append(path(f'M{x},{y+h*0.55} Q{x-h*0.5},{y+h*0.2} {x-h*0.35},{y-h*0.3} Q{x-h*0.15},{y+h*0.1} {x},{y+h*0.3} Z', GREEN, 5))
        out.append(path(f'M{x},{y+h*0.55} Q{x+h*0.5},{y+h*0.2} {x+h*0.35},{y-h*0.3} Q{x+h*0.15},{y+h*0.1} {x},{y+h*0.3} Z', DGREEN, 5))
    else:
        out.append(path(f'M{x},{y-h*0.5} Q{x+h*0.3},{y-h*0.3} {x+h*0.22},{y+h*0.1} Q{x+h*0.15},{y+h*0.45} {x},{y+h*0.5} Q{x-h*0.15},{y+h*0.45} {x-h*0.22},{y+h*0.1} Q{x-h*0.3},{y-h*0.3} {x},{y-h*0.5} Z', '#A8E07A', 5))
        out.append(line(f'M{x},{y-h*0.4} Q{x+h*0.06},{y} {x},{y+h*0.45}', DGREEN, 4))
        out.append(line(f'M{x-3},{y-h*0.5} q-8,-14 -2,-22 M{x+3},{y-h*0.5} q8,-12 4,-22', '#E0A060', 4))
    return ''.join(out)

def corn_plant(scale, cobs=None, ripe=False, wilt=False):
    colour, shade = (GREEN, DGREEN) if not wilt else ('#D9C27A', '#B8A05A')
    top = 272 - 225 * scale
    out = [stem(150, 274, 150, top, 0, 14, shade)]
    n = max(2, int(6 * scale))
    for i in range(n):
        t = 0.2 + 0.7 * i / max(1, n - 1)
        y = 274 - (274 - top) * t
        side = -1 if i % 2 == 0 else 1
        L = (120 if not wilt else 90) * (0.5 + scale * 0.5) * (1 - t * 0.3)
        ang = side * (55 if not wilt else 120)
        out.append(leaf(150, y, L, 12 + 6 * scale, ang, colour, shade, 5))
    if scale > 0.8:
        # the tassel
        for a in (-30, -10, 10, 30):
            r = math.radians(a)
            out.append(oline(f'M150,{top+4} L{150 + math.sin(r) * 32:.1f},{top - math.cos(r) * 30:.1f}', '#F4D35E', 5, 11))
    for (x, y, h) in cobs or []:
        out.append(corn_cob(x, y, h, ripe))
    return ''.join(out)

def corn(stage):
    if stage == 0: return soil(True, '#FFD84A')
    if stage == 1: return soil(False) + corn_plant(0.3)
    if stage == 2: return soil(False) + corn_plant(0.6)
    if stage == 3: return soil(False) + corn_plant(1.0, [(186, 140, 70)], False)
    if stage == 4: return soil(False) + corn_plant(1.0, [(192, 150, 96), (108, 186, 80)], True)
    return soil(False) + corn_plant(0.9, None, False, True)

for name, fn in [('carrot', carrot), ('tomato', tomato), ('pumpkin', pumpkin), ('corn', corn)]:
    for s in range(6):
        svg(f'veg/{name}_{s}', W, H, fn(s))
